#include "PluginProcess.h"

#include <cstdio>
#include <cwchar>

#include "Output.h"

namespace preview {
namespace {

// How often the preview looks at the watch while the run lasts.
constexpr DWORD WatchIntervalMs = 50;

// What a mod author does about a plugin that crashes or hangs: the game would do the same.
constexpr const char* Remedy =
    "install the plugin anew from the mod's archive, or name another with --dll";

std::wstring ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), path.size());
        if (length < path.size()) {
            return path.substr(0, length);
        }
        path.resize(path.size() * 2);
    }
}

std::string Hex(const char* format, std::uintptr_t value) {
    char text[24];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
    return text;
}

bool Inside(const std::wstring& path, const std::wstring& folder) {
    return path.size() > folder.size() && path[folder.size()] == L'\\' &&
           _wcsnicmp(path.c_str(), folder.c_str(), folder.size()) == 0;
}

// Where in the program the crash lies, "tamsorrel.dll+0x1A2B": the copies of the plugin in the
// scratch folder go by the name of the plugin's own file.
std::string CrashPlace(const RunWatch& watch, const ScratchFolder& scratch,
                       const std::wstring& plugin) {
    if (!watch.moduleBase) {
        return "outside any module";
    }
    const std::wstring module = watch.module;
    const bool copy = Inside(module, scratch.wide) || Inside(module, Wide(scratch.ansi));
    const std::wstring& file = copy ? plugin : module;
    return Utf8(file.substr(file.find_last_of(L"\\/") + 1)) +
           Hex("+0x%X", watch.crashAddress - watch.moduleBase);
}

// Why the run did not end well; empty when it did.
std::string HowItEnded(const RunWatch& watch, bool hung, DWORD exitCode,
                       const ScratchFolder& scratch, const std::wstring& plugin) {
    const std::string call = watch.call;
    const bool inCall = watch.inCall != 0;
    if (hung) {
        return "the plugin did not return from " + call + " within " +
               std::to_string(CallTimeoutMs / 1000) +
               " s, and the preview ended it: the game would hang there too; " + Remedy;
    }
    const std::string at = watch.crashed ? Hex("0x%08X", watch.crashAddress) + " (" +
                                               CrashPlace(watch, scratch, plugin) + ")"
                                         : "";
    if (watch.crashed && inCall) {
        return "the plugin crashed at " + at + " during " + call +
               ": the game would crash there too; " + Remedy;
    }
    if (watch.crashed) {
        return "the preview's run of the plugin crashed at " + at + ", outside the plugin's calls";
    }
    if (exitCode == RunFailed) {
        return watch.failure;
    }
    if (exitCode != 0 && inCall) {
        // An exception that did not reach the run's report, such as a stack overflow, shows as
        // its code.
        if ((exitCode & 0xC0000000) == 0xC0000000) {
            return "the plugin crashed (exception " + Hex("0x%08X", exitCode) + ") during " + call +
                   ": the game would crash there too; " + Remedy;
        }
        return "the plugin ended the program (exit code " + std::to_string(exitCode) + ") during " +
               call + ": the game would end there too; " + Remedy;
    }
    if (exitCode != 0) {
        return "the preview's run of the plugin ended with exit code " + Hex("0x%08X", exitCode);
    }
    return {};
}

// The run, started in a job that ends it when the preview ends, with no console and nothing to
// read or write but its files and the watch. False, with the reason in `error`.
bool StartRun(HANDLE watch, PROCESS_INFORMATION& process, HANDLE& job, std::string& error) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE nothing =
        CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nothing;
    std::wstring line = L"\"" + ProgramPath() + L"\" " + PluginRunArgument + L" " +
                        std::to_wstring(reinterpret_cast<std::uintptr_t>(watch));
    const bool started =
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                       CREATE_SUSPENDED | DETACHED_PROCESS, nullptr, nullptr, &startup, &process);
    const DWORD reason = GetLastError();
    CloseHandle(nothing);
    if (!started) {
        error = "cannot start the run of the plugin: " + SystemMessage(reason);
        return false;
    }
    job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    // Without a job (a Windows that allows no job of the preview's own here), the run still ends
    // at the timeout of a call, unless the preview itself is ended by force first.
    if (job &&
        (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
         !AssignProcessToJobObject(job, process.hProcess))) {
        CloseHandle(job);
        job = nullptr;
    }
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    return true;
}

// Waits for the run to end; true when a call into the plugin took too long and the run was ended.
bool WaitForRun(HANDLE process, const RunWatch& watch) {
    while (WaitForSingleObject(process, WatchIntervalMs) == WAIT_TIMEOUT) {
        if (watch.inCall && GetTickCount() - watch.callStart >= CallTimeoutMs) {
            TerminateProcess(process, WAIT_TIMEOUT);
            WaitForSingleObject(process, INFINITE);
            return true;
        }
    }
    return false;
}

} // namespace

bool RunPluginApart(const ScratchFolder& scratch, const std::wstring& plugin, bool holdKeys,
                    const std::vector<std::string>& poolKeys, RunOutcome& outcome,
                    std::string& error) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE shared = CreateFileMappingW(INVALID_HANDLE_VALUE, &inherit, PAGE_READWRITE, 0,
                                             sizeof(RunWatch), nullptr);
    auto* watch = shared ? static_cast<RunWatch*>(MapViewOfFile(
                               shared, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(RunWatch)))
                         : nullptr;
    if (!watch) {
        error = "cannot share memory with the run of the plugin: " + SystemMessage(GetLastError());
        if (shared) {
            CloseHandle(shared);
        }
        return false;
    }
    Put(watch->scratch, scratch.ansi);
    watch->holdKeys = holdKeys;
    std::string keys;
    for (const std::string& key : poolKeys) {
        keys += key + " ";
    }
    Put(watch->poolKeys, keys);

    PROCESS_INFORMATION process{};
    HANDLE job = nullptr;
    if (StartRun(shared, process, job, error)) {
        const bool hung = WaitForRun(process.hProcess, *watch);
        DWORD exitCode = 0;
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hProcess);
        error = HowItEnded(*watch, hung, exitCode, scratch, plugin);
    }
    if (job) {
        CloseHandle(job); // ends whatever the plugin may have started
    }
    UnmapViewOfFile(watch);
    CloseHandle(shared);
    const std::wstring file = Wide(OutcomeFile(scratch.ansi));
    if (error.empty() && !ReadOutcome(file, outcome)) {
        error = "cannot read what the run of the plugin gave, in " + Utf8(file);
    }
    return error.empty();
}

} // namespace preview
