// How long the plugin holds up the game's start: from LoadLibrary to the end of SKSEPlugin_Load,
// with no settings file and with a full pool of 99 alternative templates. Each start-up maps the
// DLL afresh (so its static state starts anew) into the simulated game, with the game's code
// put back and a new Documents folder, as the log of an earlier start stays open.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <io.h>
#include <windows.h>

#include "Bench.h"
#include "GameImage.h"
#include "PluginHost.h"
#include "UnixPaths.h"
#include "WindowsDoubles.h"

namespace {

struct Timing {
    double mapped, queried, loaded; // seconds from LoadLibrary to the end of each step
};

std::string SettingsWithFullPool() {
    std::string text = "[Main]\r\nPickRandomMessage=1\r\n[Random Messages]\r\n";
    for (int n = 1; n <= 99; ++n) {
        char line[128];
        std::snprintf(line, sizeof line,
                      "Message%02d={item name} is held by {quest name} (template %d)\r\n", n, n);
        text += line;
    }
    return text;
}

void WriteText(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// One start-up of the plugin in a game installed in gameFolder.
Timing StartUp(const std::string& dll, const std::string& documents) {
    sim::RestoreSiteCode();
    sim::SetDocumentsFolder(documents);
    const ExtenderInterface host = sim::HostRecord();
    PluginDescription description{};

    const double start = bench::Seconds();
    const sim::LoadedPlugin plugin = sim::LoadPlugin(dll);
    const double mapped = bench::Seconds();
    if (!plugin.module || !plugin.query(&host, &description)) {
        std::fprintf(stderr, "the plugin refused the query\n");
        std::exit(1);
    }
    const double queried = bench::Seconds();
    if (!plugin.load(&host)) {
        std::fprintf(stderr, "the plugin refused the load\n");
        std::exit(1);
    }
    const double loaded = bench::Seconds();

    FreeLibrary(static_cast<HMODULE>(plugin.module));
    return {mapped - start, queried - start, loaded - start};
}

// The plugin copies every log line to standard output; while it starts, that goes to a file, so
// that only the figures are printed.
int SilenceStandardOutput(const std::string& path) {
    std::fflush(stdout);
    const int saved = _dup(_fileno(stdout));
    std::FILE* nowhere = std::fopen(path.c_str(), "w");
    _dup2(_fileno(nowhere), _fileno(stdout));
    std::fclose(nowhere);
    return saved;
}

void RestoreStandardOutput(int saved) {
    std::fflush(stdout);
    _dup2(saved, _fileno(stdout));
    _close(saved);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Measure(const char* what, const std::string& dll, const std::string& root, int runs) {
    std::vector<double> mapped, queried, loaded;
    const int saved = SilenceStandardOutput(root + "-stdout.txt");
    for (int run = 0; run < runs; ++run) {
        const std::string documents = root + "\\Documents" + std::to_string(run);
        const Timing timing = StartUp(dll, documents);
        mapped.push_back(timing.mapped);
        queried.push_back(timing.queried);
        loaded.push_back(timing.loaded);
    }
    RestoreStandardOutput(saved);
    std::printf("%s (%d start-ups, median; best)\n", what, runs);
    const auto report = [](const char* step, const std::vector<double>& values) {
        const std::string median = std::string("  ") + step + ", median";
        const std::string best = std::string("  ") + step + ", best";
        bench::Report(median.c_str(), Median(values) * 1e6, "us");
        bench::Report(best.c_str(), *std::min_element(values.begin(), values.end()) * 1e6, "us");
    };
    report("LoadLibrary", mapped);
    report("LoadLibrary to the end of SKSEPlugin_Query", queried);
    report("LoadLibrary to the end of SKSEPlugin_Load", loaded);
}

} // namespace

int main() {
    sim::InitGameImage();
    const std::string dll = sim::WindowsPathOf(TAMSORREL_DLL);
    const std::string root = sim::ProgramFolder() + "\\plugin_bench";
    CreateDirectoryA(root.c_str(), nullptr);
    constexpr int Runs = 41;

    const std::string noSettings = root + "\\GameWithoutSettings";
    sim::UseFolders(noSettings, root);
    DeleteFileA(sim::SettingsFilePath(noSettings).c_str());
    Measure("No settings file", dll, root + "\\WithoutSettings", Runs);

    const std::string fullPool = root + "\\GameWithFullPool";
    sim::UseFolders(fullPool, root);
    for (const char* folder : {"\\Data", "\\Data\\SKSE", "\\Data\\SKSE\\Plugins"}) {
        CreateDirectoryA((fullPool + folder).c_str(), nullptr);
    }
    WriteText(sim::SettingsFilePath(fullPool), SettingsWithFullPool());
    Measure("Settings file with 99 pool entries", dll, root + "\\WithFullPool", Runs);

    std::printf("DLL: %s\n", dll.c_str());
    return 0;
}
