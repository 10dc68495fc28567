// tamsorrel-preview run as a mod author on Windows runs it: the program from its unpacked archive,
// by its name, from its folder, on folders made for each case with the plugin from the unpacked
// mod archive (or a stand-in that refuses to run). What it shows of the plugin's notices and log,
// the warnings it gives, the places it accepts, how it fails; and that it leaves the folders it is
// given as they were, removes its scratch folder and ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "Files.h"
#include "FolderTree.h"
#include "PreviewCases.h"
#include "SettingsFiles.h"

namespace {

using namespace testing_files;
using namespace preview_cases;
using testing_run::FolderTree;
using testing_run::TakeTree;
using testing_run::TreeChanges;

// How long a run of the preview may take before it counts as hung.
constexpr DWORD PreviewTimeoutMs = 120000;

struct PreviewRun {
    DWORD exitCode = 0;
    std::string out, err;
};

// The folder of a test's runs: the places that the preview is given lie in "given", its
// temporary folder is "temp", and what it prints goes into files beside them.
struct RunFolder {
    std::string root, given, temp;
};

RunFolder MakeRunFolder() {
    const std::string root = FreshFolder();
    const RunFolder folder{root, Join(root, "given"), Join(root, "temp")};
    CreateDirectoryA(folder.given.c_str(), nullptr);
    CreateDirectoryA(folder.temp.c_str(), nullptr);
    return folder;
}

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

// Runs "tamsorrel-preview.exe" in the folder it was unpacked into, as a command typed there does,
// with its standard output and error in files that start with capture.
PreviewRun StartAndWait(const std::string& commandLine, const std::string& capture) {
    const std::string outPath = capture + ".out.txt", errPath = capture + ".err.txt";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = InheritableFile(outPath);
    startup.hStdError = InheritableFile(errPath);
    PROCESS_INFORMATION process{};
    PreviewRun run;
    char before[MAX_PATH];
    GetCurrentDirectoryA(sizeof before, before);
    SetCurrentDirectoryA(TAMSORREL_PREVIEW_FOLDER);
    std::string mutableLine = commandLine;
    if (CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process)) {
        run.exitCode = WaitForExit(process.hProcess, commandLine);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        ADD_FAILURE() << "cannot start " << commandLine;
    }
    SetCurrentDirectoryA(before);
    CloseHandle(startup.hStdOutput);
    CloseHandle(startup.hStdError);
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
}

std::string Variable(const char* name) {
    char value[MAX_PATH] = "";
    GetEnvironmentVariableA(name, value, sizeof value);
    return value;
}

// Runs the preview on the arguments with its temporary folder in the run folder, and checks that
// it writes nothing into the folders it is given (the settings file and the plugin among them)
// and removes its scratch folder again.
PreviewRun RunPreview(const RunFolder& folder, const std::string& capture,
                      const std::vector<std::string>& arguments) {
    std::string commandLine = "tamsorrel-preview.exe";
    for (const std::string& argument : arguments) {
        commandLine += " \"" + argument + "\"";
    }
    const FolderTree given = TakeTree(folder.given);
    const std::string tmp = Variable("TMP"), temp = Variable("TEMP");
    SetEnvironmentVariableA("TMP", folder.temp.c_str());
    SetEnvironmentVariableA("TEMP", folder.temp.c_str());
    const PreviewRun run = StartAndWait(commandLine, Join(folder.root, capture));
    SetEnvironmentVariableA("TMP", tmp.c_str());
    SetEnvironmentVariableA("TEMP", temp.c_str());

    EXPECT_EQ(TreeChanges(given, TakeTree(folder.given)), "")
        << "the preview changed the folders it was given";
    EXPECT_EQ(TreeChanges({}, TakeTree(folder.temp)), "")
        << "the preview left its scratch folder behind";
    return run;
}

// The first of the fragments that the text does not hold in the given order, or empty.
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

const std::string ModDll = Join(TAMSORREL_MOD_FOLDER, "SKSE\\Plugins\\tamsorrel.dll");

// The headers of a DLL for x86-64, as far as the preview reads them.
std::string SixtyFourBitDll() {
    std::string header(0x200, '\0');
    header.replace(0, 2, "MZ");
    header[0x3C] = 0x40;
    header.replace(0x40, 4, std::string("PE\0\0", 4));
    header[0x44] = static_cast<char>(0x64); // machine 0x8664: x86-64
    header[0x45] = static_cast<char>(0x86);
    header[0x56] = 0x22; // characteristics: an executable image, a DLL
    header[0x57] = 0x20;
    return header;
}

std::string PluginBytes(Plugin plugin) {
    switch (plugin) {
    case Plugin::SixtyFourBit:
        return SixtyFourBitDll();
    case Plugin::RefusingQuery:
        return ReadFile(TAMSORREL_QUERY_REFUSING_PLUGIN);
    case Plugin::RefusingLoad:
        return ReadFile(TAMSORREL_LOAD_REFUSING_PLUGIN);
    default:
        return ReadFile(ModDll);
    }
}

// The folder to name for the case, with the case's files in place.
std::string MakePlace(const PreviewCase& c, const std::string& folder) {
    const std::string game = Join(folder, "game"), mod = Join(folder, "mod");
    const std::string gamePlugins = Join(game, "Data\\SKSE\\Plugins");
    const std::string modPlugins = Join(mod, "SKSE\\Plugins");
    const std::string bytes = c.file.empty() ? "" : release_files::SettingsFileNamed(c.file);
    const bool inMod = c.game == Game::ModFolder || c.game == Game::SettingsPath;
    const std::string plugins = inMod ? modPlugins : gamePlugins;
    if (c.game != Game::NoGameFolder) {
        WriteFile(Join(plugins, "tamsorrel.dll"), PluginBytes(c.plugin));
    }
    switch (c.game) {
    case Game::GameFolder:
    case Game::DataFolder:
    case Game::ModFolder:
    case Game::SettingsPath:
        WriteFile(Join(plugins, "tamsorrel.ini"), bytes);
        break;
    case Game::HiddenTxt:
        WriteFile(Join(plugins, "tamsorrel.ini.txt"), bytes);
        break;
    case Game::SettingsFileIsAFolder:
        WriteFile(Join(plugins, "tamsorrel.ini\\inside"), "");
        break;
    default:
        break;
    }
    switch (c.game) {
    case Game::DataFolder:
        return Join(game, "Data");
    case Game::ModFolder:
        return mod;
    case Game::SettingsPath:
        return Join(modPlugins, "tamsorrel.ini");
    default:
        return game;
    }
}

// The case's text with the folder of its places put in for GivenFolder.
std::string InGivenFolder(std::string text, const std::string& given) {
    const std::string marker = GivenFolder;
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + given.size())) {
        text.replace(at, marker.size(), given);
    }
    return text;
}

class Preview : public testing::TestWithParam<PreviewCase> {};

TEST_P(Preview, ShowsWhatThePlayerSeesAndWarns) {
    const PreviewCase& c = GetParam();
    const RunFolder folder = MakeRunFolder();
    std::vector<std::string> arguments{MakePlace(c, folder.given)};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());

    const PreviewRun run = RunPreview(folder, "preview", arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    EXPECT_EQ(MissingInOrder(run.out, c.out), "") << run.out;
    for (const std::string& absent : c.absent) {
        EXPECT_EQ(run.out.find(absent), std::string::npos) << absent << "\n" << run.out;
    }
    if (c.err.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_NE(run.err.find(InGivenFolder(c.err, folder.given)), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(SettingsFiles, Preview, testing::ValuesIn(PreviewCases),
                         [](const testing::TestParamInfo<PreviewCase>& info) {
                             return std::string(info.param.name);
                         });

// What the player sees and what the log holds, from the end of the warnings on.
std::string FromThePlayersView(const std::string& out) {
    const std::size_t start = out.find("What the player sees");
    return start == std::string::npos ? std::string() : out.substr(start);
}

// The shipped file holds the built-in values: loaded by the plugin, it gives the same settings,
// notices and log as no file at all, and the preview finds nothing to warn about.
TEST(ShippedSettingsFile, ChangesNothingAgainstTheBuiltInValues) {
    const RunFolder folder = MakeRunFolder();
    const std::string shipped = Join(folder.given, "shipped"), none = Join(folder.given, "none");
    WriteFile(Join(shipped, "Data\\SKSE\\Plugins\\tamsorrel.ini"), ReadFile(TAMSORREL_SHIPPED_INI));
    CreateDirectoryA(none.c_str(), nullptr);
    CreateDirectoryA(Join(none, "Data").c_str(), nullptr);

    const PreviewRun withFile = RunPreview(folder, "shipped", {shipped, "--dll", ModDll});
    const PreviewRun withoutFile = RunPreview(folder, "none", {none, "--dll", ModDll});
    ASSERT_EQ(withFile.exitCode, 0u) << withFile.out << withFile.err;
    ASSERT_EQ(withoutFile.exitCode, 0u) << withoutFile.out << withoutFile.err;
    EXPECT_NE(withFile.out.find("No warnings about the settings file."), std::string::npos)
        << withFile.out;
    EXPECT_NE(withoutFile.out.find("  == Settings ==\n"), std::string::npos) << withoutFile.out;
    EXPECT_EQ(FromThePlayersView(withFile.out), FromThePlayersView(withoutFile.out));
}

// With random choice on, the output shows every message and is the same on every run.
TEST(RandomMessages, AreShownTheSameOnEveryRun) {
    const RunFolder folder = MakeRunFolder();
    const std::string game = Join(folder.given, "game");
    WriteFile(Join(game, "Data\\SKSE\\Plugins\\tamsorrel.ini"),
              release_files::SettingsFileNamed("RandomMessages"));
    const PreviewRun first = RunPreview(folder, "first", {game, "--dll", ModDll});
    Sleep(1100); // the plugin seeds its draws with the time in seconds
    const PreviewRun second = RunPreview(folder, "second", {game, "--dll", ModDll});
    ASSERT_EQ(first.exitCode, 0u) << first.out << first.err;
    EXPECT_EQ(first.out, second.out);
}

// A settings file of 100 MB: read, checked and run, with one warning per line up to a limit.
TEST(HugeSettingsFile, GetsItsWarningsCutShortAndRuns) {
    const RunFolder folder = MakeRunFolder();
    const std::string game = Join(folder.given, "game");
    std::string file = "[Main]\r\nMessage=at the start\r\n";
    file.reserve(100u << 20);
    for (int n = 0; file.size() < (100u << 20); ++n) {
        char line[96];
        std::snprintf(line, sizeof line, "Filler%07d=a value that fills the main section\r\n", n);
        file += line;
    }
    WriteFile(Join(game, "Data\\SKSE\\Plugins\\tamsorrel.ini"), file);
    std::string().swap(file);
    const PreviewRun run = RunPreview(folder, "preview", {game, "--dll", ModDll});
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(MissingInOrder(run.out, {"  line 3: unknown key Filler0000000 in [Main]",
                                       "  line 52: unknown key Filler0000049", "  ... and ",
                                       " more warnings about unknown keys\n",
                                       "site A  notice       at the start\n"}),
              "")
        << run.out.substr(0, 4000);
    EXPECT_EQ(run.err, "");
}

} // namespace
