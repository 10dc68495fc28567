// The cost of reading the settings file at load: a file with every key set and a full pool of
// 99 entries of 599 bytes, against a game folder without the file, timed in the same run.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <windows.h>

#include "Bench.h"
#include "Settings.h"
#include "SettingsFile.h"

namespace {

// Loads rotate over more folders than the profile reader keeps files in its cache, so that each
// of them reads and parses its file afresh, as the one load of a game session does.
constexpr int RotatedFolders = 16;

std::filesystem::path ProgramFolder() {
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    return std::filesystem::path(program).parent_path();
}

std::string FullSettingsFile() {
    std::string file = "[Main]\r\nMessage={item name} locked by: {quest name}\r\n"
                       "FallbackMessage=Quest Item!\r\nQuestItemOverrideKey=0x51\r\n"
                       "DetailedLog=1\r\nShowMessageBox=1\r\nPickRandomMessage=1\r\n"
                       "[Random Messages]\r\n";
    for (int n = 1; n <= 99; ++n) {
        char key[16];
        std::snprintf(key, sizeof key, "Message%02d", n);
        std::string value = std::string(key) + " {item name} of {quest name} ";
        value.resize(599, static_cast<char>('a' + n % 26));
        file += std::string(key) + "=" + value + "\r\n";
    }
    return file;
}

std::filesystem::path GameFolder(const std::string& name, const std::string* settingsFile) {
    const std::filesystem::path folder = ProgramFolder() / "settings_bench" / name;
    const std::filesystem::path path = folder / "Data" / "SKSE" / "Plugins" / "tamsorrel.ini";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(path.parent_path());
    if (settingsFile) {
        std::ofstream(path, std::ios::binary) << *settingsFile;
    }
    return folder;
}

// One load as the plugin does it, on the state of a freshly mapped library.
void LoadOnce() {
    Settings = PluginSettings{};
    MessagePool.clear();
    LoadSettings();
}

struct Figures {
    double sameFolder; // the reader's cache holds the file after the first load
    double rotated;    // each load in another folder
};

// Each call of the platform's profile reader takes a tenth of a millisecond or more, so a few
// dozen loads of the full file per round are enough.
Figures Measure(const std::vector<std::filesystem::path>& folders, long calls) {
    SetCurrentDirectoryA(folders[0].string().c_str());
    const double sameFolder = bench::NanosecondsPerCall(calls, LoadOnce);
    std::size_t next = 0;
    const double rotated = bench::NanosecondsPerCall(calls, [&] {
        SetCurrentDirectoryA(folders[next].string().c_str());
        next = (next + 1) % folders.size();
        LoadOnce();
    });
    return {sameFolder, rotated};
}

} // namespace

int main() {
    const std::string file = FullSettingsFile();
    std::vector<std::filesystem::path> full, absent;
    for (int i = 0; i < RotatedFolders; ++i) {
        full.push_back(GameFolder("full" + std::to_string(i), &file));
        absent.push_back(GameFolder("absent" + std::to_string(i), nullptr));
    }

    // The first load of the process, as in a game session.
    SetCurrentDirectoryA(full[0].string().c_str());
    const double start = bench::Seconds();
    LoadOnce();
    const double firstLoad = (bench::Seconds() - start) * 1e9;
    if (MessagePool.size() != 99 || MessagePool[0].size() != 599) {
        std::printf("the full settings file did not load: %zu entries\n", MessagePool.size());
        return 1;
    }

    const Figures withPool = Measure(full, 48);
    const Figures withoutFile = Measure(absent, 960);
    if (!MessagePool.empty() || Settings.PickRandomMessage) {
        std::printf("the absent settings file gave a pool\n");
        return 1;
    }

    std::printf("settings file of %zu bytes, 99 pool entries of 599 bytes\n", file.size());
    bench::Report("LoadSettings, full pool, first load of the process", firstLoad, "ns");
    bench::Report("LoadSettings, full pool, same folder", withPool.sameFolder, "ns/call");
    bench::Report("LoadSettings, no file, same folder", withoutFile.sameFolder, "ns/call");
    bench::Report("  ratio full pool / no file, same folder",
                  withPool.sameFolder / withoutFile.sameFolder, "x");
    bench::Report("LoadSettings, full pool, rotating over 16 folders", withPool.rotated, "ns/call");
    bench::Report("LoadSettings, no file, rotating over 16 folders", withoutFile.rotated,
                  "ns/call");
    bench::Report("  ratio full pool / no file, rotating", withPool.rotated / withoutFile.rotated,
                  "x");
    return 0;
}
