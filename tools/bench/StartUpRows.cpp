// The rows of the start: the settings file read by the plugin's own code, linked into this
// program, and the whole start-up of the real DLL, from LoadLibrary to the end of its load; and
// the DLL's size and parts.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <io.h>
#include <windows.h>

#include "GameImage.h"
#include "PluginHost.h"
#include "Rows.h"
#include "Settings.h"
#include "SettingsFile.h"
#include "UnixPaths.h"
#include "WindowsDoubles.h"

namespace bench {

std::string Scratch() {
    return sim::ProgramFolder() + "\\tamsorrel_bench";
}

namespace {

// Loads take turns over more game folders than Wine's profile reader keeps files in its cache,
// so that each reads and parses its file afresh, as the one load of a game session does.
constexpr int RotatedFolders = 16;

std::vector<std::string> GameFolders(const std::string& name, const std::string* settingsFile) {
    std::vector<std::string> folders;
    for (int i = 0; i < RotatedFolders; ++i) {
        const std::string folder = Scratch() + "\\" + name + std::to_string(i);
        const std::filesystem::path file = sim::SettingsFilePath(folder);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(file.parent_path());
        if (settingsFile) {
            std::ofstream(file, std::ios::binary) << *settingsFile;
        }
        folders.push_back(folder);
    }
    return folders;
}

// A load on the state of a freshly mapped library: the built-in settings and an empty pool put
// back, which frees what the load before took.
Id SettingsLoad(const std::string& name, const std::vector<std::string>& folders,
                std::size_t poolEntries) {
    const auto load = [folders, next = std::size_t{0}]() mutable {
        SetCurrentDirectoryA(folders[next].c_str());
        next = (next + 1) % folders.size();
        Settings = PluginSettings{};
        MessagePool.clear();
        if (!LoadSettings()) {
            Fail("LoadSettings ran out of memory");
        }
    };
    auto check = load;
    check();
    if (MessagePool.size() != poolEntries ||
        (poolEntries && MessagePool[0].size() != MaxSettingLength)) {
        Fail("%s: the pool holds %zu entries", name.c_str(), MessagePool.size());
    }
    UseDefaults();
    Benchmark benchmark;
    benchmark.name = name;
    benchmark.loop = Loop(load);
    benchmark.leave = UseDefaults;
    return Register(std::move(benchmark));
}

// The plugin copies every log line to standard output; while it starts, that goes to a file.
int SavedStandardOutput = -1;

void SilenceStandardOutput() {
    std::fflush(stdout);
    SavedStandardOutput = _dup(_fileno(stdout));
    std::FILE* nowhere = std::fopen((Scratch() + "\\start-up-stdout.txt").c_str(), "a");
    _dup2(_fileno(nowhere), _fileno(stdout));
    std::fclose(nowhere);
}

void RestoreStandardOutput() {
    std::fflush(stdout);
    _dup2(SavedStandardOutput, _fileno(stdout));
    _close(SavedStandardOutput);
}

int StartUpsSoFar = 0;

// One start-up, timed from LoadLibrary to the end of SKSEPlugin_Load. It maps the DLL afresh,
// so that its static state starts anew, into a game whose code is put back, with a Documents
// folder of its own, as the log of an earlier start stays open.
double StartUp(const std::string& dll, const std::string& gameFolder) {
    sim::RestoreSiteCode();
    sim::UseFolders(gameFolder, Scratch() + "\\documents" + std::to_string(StartUpsSoFar++));
    const ExtenderInterface host = sim::HostRecord();
    PluginDescription description{};
    const double start = Seconds();
    const sim::LoadedPlugin plugin = sim::LoadPlugin(dll);
    if (!plugin.module || !plugin.query(&host, &description) || !plugin.load(&host)) {
        RestoreStandardOutput();
        Fail("the plugin refused to start in %s", gameFolder.c_str());
    }
    const double seconds = Seconds() - start;
    FreeLibrary(static_cast<HMODULE>(plugin.module));
    return seconds;
}

Id StartUps(const std::string& name, const std::string& dll,
            const std::vector<std::string>& gameFolders) {
    SilenceStandardOutput();
    StartUp(dll, gameFolders[0]);
    RestoreStandardOutput();
    Benchmark benchmark;
    benchmark.name = name;
    benchmark.loop = [dll, gameFolders, next = std::size_t{0}](long) mutable {
        const double seconds = StartUp(dll, gameFolders[next]);
        next = (next + 1) % gameFolders.size();
        return seconds;
    };
    benchmark.enter = SilenceStandardOutput;
    benchmark.leave = RestoreStandardOutput;
    benchmark.countsAllocations = false;
    benchmark.oneAtATime = true;
    return Register(std::move(benchmark));
}

// The file's text, from a path of the build tree.
std::string ReadBuildFile(const char* unixPath) {
    std::ifstream file(sim::WindowsPathOf(unixPath), std::ios::binary);
    if (!file) {
        Fail("cannot read %s", unixPath);
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

DllFacts ReadDll() {
    DllFacts dll{sim::WindowsPathOf(TAMSORREL_DLL), 0, {}};
    std::error_code error;
    dll.size = std::filesystem::file_size(dll.path, error);
    if (error) {
        Fail("cannot read the size of %s", dll.path.c_str());
    }
    dll.parts = DllParts(sim::WindowsPathOf(TAMSORREL_DLL_MAP), dll.size);
    if (dll.parts.size() < 2) {
        Fail("cannot read the linker map %s", TAMSORREL_DLL_MAP);
    }
    return dll;
}

StartUpIds RegisterSettingsAndStartUps(const std::string& dll) {
    StartUpIds ids;
    const std::string file = FullSettingsFile();
    const std::string shipped = ReadBuildFile(TAMSORREL_SHIPPED_SETTINGS);
    ids.settingsNone =
        SettingsLoad("LoadSettings: no settings file", GameFolders("absent", nullptr), 0);
    ids.settingsFull = SettingsLoad(Format("LoadSettings: all keys, %zu entries of %zu bytes",
                                           MaxPoolEntries, MaxSettingLength),
                                    GameFolders("full", &file), MaxPoolEntries);
    // Folders of their own, so that no load of the settings above has left a file in the
    // profile reader's cache for a start-up.
    ids.startNone =
        StartUps("Start-up, real DLL: no settings file", dll, GameFolders("start-absent", nullptr));
    ids.startShipped = StartUps("Start-up, real DLL: the shipped settings file", dll,
                                GameFolders("start-shipped", &shipped));
    ids.startFull =
        StartUps("Start-up, real DLL: full 99-entry pool", dll, GameFolders("start-full", &file));
    return ids;
}

} // namespace bench
