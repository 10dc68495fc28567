#include "PluginCalls.h"

#include <cstdio>
#include <cwchar>
#include <sstream>

#include <fcntl.h>
#include <io.h>

#include "GameImage.h"
#include "KeyCodes.h"
#include "Output.h"
#include "PluginHost.h"
#include "RunRecord.h"
#include "SampleItems.h"
#include "ScratchFolder.h"
#include "WindowsDoubles.h"

namespace preview {
namespace {

RunWatch* Watch = nullptr;

// The watch whose handle the arguments give, or null when they give none.
RunWatch* WatchOf(const std::vector<std::wstring>& arguments) {
    if (arguments.size() != 2 || arguments[0] != PluginRunArgument || arguments[1].empty() ||
        arguments[1].find_first_not_of(L"0123456789") != std::wstring::npos) {
        return nullptr;
    }
    const auto handle = reinterpret_cast<HANDLE>(std::wcstoul(arguments[1].c_str(), nullptr, 10));
    return static_cast<RunWatch*>(
        MapViewOfFile(handle, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(RunWatch)));
}

// Where the plugin crashed, into the watch.
void NoteCrash(const void* address) {
    Watch->crashAddress = reinterpret_cast<std::uintptr_t>(address);
    HMODULE module = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCWSTR>(address), &module)) {
        Watch->moduleBase = reinterpret_cast<std::uintptr_t>(module);
        GetModuleFileNameW(module, Watch->module, MAX_PATH);
    }
}

// The process ends at once: nothing of the plugin runs any more, and the preview, which waits for
// this process, tells the rest.
[[noreturn]] void EndCrashed() {
    InterlockedExchange(&Watch->crashed, 1);
    TerminateProcess(GetCurrentProcess(), RunCrashed);
    for (;;) {
        Sleep(INFINITE);
    }
}

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* exception) {
    NoteCrash(exception->ExceptionRecord->ExceptionAddress);
    EndCrashed();
}

// Windows' loader (Wine's at least) catches a crash in the plugin's start-up and fails the load;
// the first failure of that kind while the plugin loads is kept, to tell it from another reason
// for a failed load. Exceptions of lesser severity, such as a debugger's message, are no crash.
bool CrashedInLoading = false;

LONG WINAPI NoteLoadingCrash(EXCEPTION_POINTERS* exception) {
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    if (!CrashedInLoading && code >= 0xC0000000 && code < 0xE0000000) {
        CrashedInLoading = true;
        NoteCrash(exception->ExceptionRecord->ExceptionAddress);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// A call into the plugin, with what it is in the watch while it runs.
template <typename Call> auto Watched(const std::string& what, Call call) {
    Put(Watch->call, what);
    Watch->callStart = GetTickCount();
    InterlockedExchange(&Watch->inCall, 1);
    const auto result = call();
    InterlockedExchange(&Watch->inCall, 0);
    return result;
}

int Fail(const std::string& why) {
    Put(Watch->failure, why);
    return static_cast<int>(RunFailed);
}

int CannotCapture(const RunFolders& run) {
    return Fail("cannot capture what the plugin prints, in " + Utf8(Wide(run.printed)));
}

// What the plugin prints on standard output (the same lines as its log) goes to a file of the
// run.
int SavedStdout = -1;

bool BeginPluginOutput(const std::string& path) {
    std::fflush(stdout);
    FILE* capture = std::fopen(path.c_str(), "wb");
    if (!capture) {
        return false;
    }
    SavedStdout = _dup(_fileno(stdout));
    _dup2(_fileno(capture), _fileno(stdout));
    std::fclose(capture);
    return true;
}

void EndPluginOutput() {
    std::fflush(stdout);
    if (SavedStdout >= 0) {
        _dup2(SavedStdout, _fileno(stdout));
        _close(SavedStdout);
        SavedStdout = -1;
    }
}

// Whatever code the plugin asks for, a real key is down; a code of no key never is.
void HoldEveryKey() {
    for (int code = 0x01; code <= 0xFE; ++code) {
        sim::SetKeyDown(code, !NameOfKeyCode(code).empty());
    }
}

Refusal Refuse(std::uintptr_t site, std::uintptr_t overrideContinuation, const SampleItem& sample,
               const std::string& during) {
    sim::ClearCalls();
    const sim::Resumed resumed = Watched(during, [&] { return sim::RefuseAt(site, sample.entry); });
    const sim::GameCalls& calls = sim::Calls();
    if (resumed.at == overrideContinuation) {
        const std::vector<int>& asked = sim::KeysAsked();
        const std::string key = asked.empty() ? "key" : CodeAndKey(asked.back());
        return {"override     ", key + ", held: the action goes ahead, nothing is shown", false};
    }
    const bool composed = sample.heldByQuest;
    if (!calls.messageBoxes.empty()) {
        return {"message box  ", calls.messageBoxes.back().text, composed};
    }
    if (!calls.notices.empty()) {
        return {"notice       ", calls.notices.back().text, composed};
    }
    return {"             ", "nothing is shown", false};
}

// The refusals of every sample item at both sites, in that order. `copy` names the copy of the
// plugin in the calls' descriptions.
std::vector<Refusal> RefuseAll(const std::vector<SampleItem>& samples, const std::string& copy) {
    std::vector<Refusal> refusals;
    for (const SampleItem& sample : samples) {
        refusals.push_back(Refuse(sim::SiteA, sim::SiteAOverride, sample,
                                  "the refusal at site A of " + sample.item + copy));
        refusals.push_back(Refuse(sim::SiteB, sim::SiteBOverride, sample,
                                  "the refusal at site B of " + sample.item + copy));
    }
    return refusals;
}

bool QueryAndLoad(const sim::LoadedPlugin& plugin, bool& accepted, const std::string& copy) {
    const ExtenderInterface host = sim::HostRecord();
    PluginDescription description{};
    accepted =
        Watched("SKSEPlugin_Query" + copy, [&] { return plugin.query(&host, &description); });
    return accepted && Watched("SKSEPlugin_Load" + copy, [&] { return plugin.load(&host); });
}

sim::LoadedPlugin LoadCopy(const RunFolders& run, const std::string& copy, DWORD& error) {
    sim::UseFolders(run.game, run.documents);
    return Watched("its loading by Windows" + copy, [&] {
        void* const noting = AddVectoredExceptionHandler(1, NoteLoadingCrash);
        const sim::LoadedPlugin plugin = sim::LoadPlugin(run.dll);
        error = plugin.module ? 0 : GetLastError();
        RemoveVectoredExceptionHandler(noting);
        if (error && CrashedInLoading) {
            EndCrashed();
        }
        return plugin;
    });
}

void UnloadCopy(const sim::LoadedPlugin& plugin, const std::string& copy) {
    Watched("its unloading by Windows" + copy,
            [&] { return FreeLibrary(static_cast<HMODULE>(plugin.module)); });
}

// With random choice on, what the plugin makes of one message of the pool for the items held by
// a quest: a fresh copy of the plugin, with that message as its template, in a game of its own.
// 0, or RunFailed.
int FillMessage(const std::string& key, const std::vector<SampleItem>& samples,
                RunOutcome& outcome) {
    const RunFolders run = PoolRun(Watch->scratch, key);
    const std::string copy = ", in its copy with " + key + " as the template";
    sim::RestoreSiteCode(); // the game as it was before any plugin changed it
    DWORD ignored = 0;
    const sim::LoadedPlugin plugin = LoadCopy(run, copy, ignored);
    if (!BeginPluginOutput(run.printed)) {
        return CannotCapture(run);
    }
    bool accepted = false;
    const bool loaded = plugin.query && plugin.load && QueryAndLoad(plugin, accepted, copy);
    outcome.filled.push_back(loaded ? RefuseAll(samples, copy) : std::vector<Refusal>{});
    EndPluginOutput();
    if (plugin.module) {
        UnloadCopy(plugin, copy);
    }
    return 0;
}

// The run with the settings file: the plugin loaded, asked and refused as in the game, then each
// message of the pool when it loaded.
int RunCalls(RunOutcome& outcome) {
    const RunFolders run = MainRun(Watch->scratch);
    sim::InitGameImage();
    const sim::LoadedPlugin plugin = LoadCopy(run, "", outcome.loadError);
    outcome.entryPoints = plugin.query && plugin.load;
    if (!outcome.entryPoints) {
        return 0;
    }
    sim::ReplaceKeyState();
    if (Watch->holdKeys) {
        HoldEveryKey();
    }
    const std::vector<SampleItem> samples = MakeSampleItems();
    for (const SampleItem& sample : samples) {
        outcome.samples.push_back(sample.description);
    }
    if (!BeginPluginOutput(run.printed)) {
        return CannotCapture(run);
    }
    outcome.loaded = QueryAndLoad(plugin, outcome.accepted, "");
    if (outcome.loaded) {
        outcome.refusals = RefuseAll(samples, "");
    }
    EndPluginOutput();
    UnloadCopy(plugin, "");
    std::istringstream keys(Watch->poolKeys);
    for (std::string key; outcome.loaded && keys >> key;) {
        if (const int failed = FillMessage(key, samples, outcome)) {
            return failed;
        }
    }
    outcome.keysAsked = sim::KeysAsked();
    return 0;
}

} // namespace

bool IsPluginRun(const std::vector<std::wstring>& arguments) {
    RunWatch* watch = WatchOf(arguments);
    if (watch) {
        UnmapViewOfFile(watch);
    }
    return watch != nullptr;
}

int RunPluginCalls(const std::vector<std::wstring>& arguments) {
    Watch = WatchOf(arguments);
    if (!Watch) {
        return static_cast<int>(RunFailed);
    }
    // No window of Windows' own about the crash: the preview tells of it.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(ReportCrash);
    _setmode(_fileno(stdout), _O_BINARY);
    RunOutcome outcome;
    if (const int failed = RunCalls(outcome)) {
        return failed;
    }
    const std::string file = OutcomeFile(Watch->scratch);
    if (!WriteOutcome(Wide(file), outcome)) {
        return Fail("cannot write what the plugin's run gave, to " + Utf8(Wide(file)) + ": " +
                    SystemMessage(GetLastError()));
    }
    return 0;
}

} // namespace preview
