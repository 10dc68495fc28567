#include "PreviewRuns.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "Files.h"
#include "FolderTree.h"
#include "UnixPaths.h"

namespace preview_runs {

using namespace testing_files;
using preview_cases::Quoting;
using testing_run::FolderTree;
using testing_run::TakeTree;
using testing_run::TreeChanges;

namespace {

// How long a run of the preview may take before it counts as hung.
constexpr DWORD PreviewTimeoutMs = 120000;

HANDLE InheritableFile(const std::string& path) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Waits for the preview to end; one that is still running after the timeout is ended, and the
// test fails.
DWORD WaitForExit(HANDLE process, const std::string& commandLine) {
    if (WaitForSingleObject(process, PreviewTimeoutMs) == WAIT_TIMEOUT) {
        ADD_FAILURE() << "timed out: the preview still ran after " << PreviewTimeoutMs / 1000
                      << " s, and was ended: " << commandLine;
        TerminateProcess(process, STILL_ACTIVE);
        WaitForSingleObject(process, INFINITE);
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(process, &exitCode);
    return exitCode;
}

std::wstring Variable(const wchar_t* name) {
    wchar_t value[MAX_PATH] = L"";
    GetEnvironmentVariableW(name, value, MAX_PATH);
    return value;
}

} // namespace

const std::string PreviewFolder = sim::ShortPath(TAMSORREL_PREVIEW_FOLDER);
const std::string ModFolder = sim::ShortPath(TAMSORREL_MOD_FOLDER);
const std::string ModDll = Join(ModFolder, "SKSE\\Plugins\\tamsorrel.dll");

std::wstring Wide(const std::string& text) {
    return sim::Utf16(text);
}

void WriteAt(const std::string& path, const std::string& bytes) {
    const std::filesystem::path file(Wide(path));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

RunFolder MakeRunFolder() {
    const std::string root = FreshFolder();
    const RunFolder folder{root, Join(root, "given"), Join(root, "temp")};
    CreateDirectoryA(folder.given.c_str(), nullptr);
    CreateDirectoryA(folder.temp.c_str(), nullptr);
    return folder;
}

StartedPreview StartPreview(const std::string& commandLine, const std::string& capture) {
    StartedPreview started{commandLine, capture + ".out.txt", capture + ".err.txt"};
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = started.out = InheritableFile(started.outPath);
    startup.hStdError = started.err = InheritableFile(started.errPath);
    PROCESS_INFORMATION process{};
    wchar_t before[MAX_PATH]; // in UTF-16, as it may lie in a folder of any language
    GetCurrentDirectoryW(MAX_PATH, before);
    SetCurrentDirectoryA(PreviewFolder.c_str());
    std::wstring mutableLine = Wide(commandLine);
    if (CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process)) {
        CloseHandle(process.hThread);
        started.process = process.hProcess;
    } else {
        ADD_FAILURE() << "cannot start " << commandLine;
    }
    SetCurrentDirectoryW(before);
    return started;
}

PreviewRun WaitForPreview(const StartedPreview& started) {
    PreviewRun run;
    if (started.process) {
        run.exitCode = WaitForExit(started.process, started.commandLine);
        CloseHandle(started.process);
    }
    CloseHandle(started.out);
    CloseHandle(started.err);
    run.out = ReadFile(started.outPath);
    run.err = ReadFile(started.errPath);
    return run;
}

PreviewRun StartAndWait(const std::string& commandLine, const std::string& capture) {
    return WaitForPreview(StartPreview(commandLine, capture));
}

std::pair<std::wstring, std::wstring> UseTemp(const std::string& temp) {
    const std::pair<std::wstring, std::wstring> before{Variable(L"TMP"), Variable(L"TEMP")};
    SetEnvironmentVariableW(L"TMP", Wide(temp).c_str());
    SetEnvironmentVariableW(L"TEMP", Wide(temp).c_str());
    return before;
}

void RestoreTemp(const std::pair<std::wstring, std::wstring>& before) {
    SetEnvironmentVariableW(L"TMP", before.first.c_str());
    SetEnvironmentVariableW(L"TEMP", before.second.c_str());
}

std::string CommandLine(const std::vector<std::string>& arguments, Quoting quoting) {
    std::string commandLine = "tamsorrel-preview.exe";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const bool behindBackslash = i == 0 && quoting == Quoting::InQuotesBehindBackslash;
        commandLine += " \"" + arguments[i] + (behindBackslash ? "\\\"" : "\"");
    }
    return commandLine;
}

PreviewRun RunPreview(const RunFolder& folder, const std::string& capture,
                      const std::vector<std::string>& arguments, const HowRun& how) {
    std::string temp = how.tempName.empty() ? folder.temp : Join(folder.temp, how.tempName);
    if (how.tempPathLength > temp.size() + 1) {
        temp = Join(temp, std::string(how.tempPathLength - temp.size() - 1, 't'));
    }
    if (how.makeTemp) {
        std::filesystem::create_directories(Wide(temp));
    }
    const FolderTree given = TakeTree(folder.given), temps = TakeTree(folder.temp);
    const auto before = UseTemp(temp);
    const PreviewRun run =
        StartAndWait(CommandLine(arguments, how.quoting), Join(folder.root, capture));
    RestoreTemp(before);

    EXPECT_EQ(TreeChanges(given, TakeTree(folder.given)), "")
        << "the preview changed the folders it was given";
    if (how.tempAfter != TempAfter::NotChecked) {
        EXPECT_EQ(TreeChanges(how.tempAfter == TempAfter::Empty ? FolderTree{} : temps,
                              TakeTree(folder.temp)),
                  "")
            << "the preview left its scratch folder behind, or what earlier runs left";
    }
    EXPECT_EQ(run.err, "") << "the preview wrote to standard error";
    return run;
}

std::string MissingInOrder(const std::string& text, const std::vector<std::string>& fragments) {
    std::size_t at = 0;
    for (const std::string& fragment : fragments) {
        const std::size_t found = text.find(fragment, at);
        if (found == std::string::npos) {
            return fragment;
        }
        at = found + fragment.size();
    }
    return {};
}

} // namespace preview_runs
