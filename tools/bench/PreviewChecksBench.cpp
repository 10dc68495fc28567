// The benchmark of the preview's reading and checks of a settings file: what the preview makes of
// a file before it runs the plugin (Windows' reading, the warnings, Wine's reading for a run under
// Wine), on a file of 10 MiB of section headers against one of 10 MiB of unknown keys with lines
// of the same length. Each section must cost about what a key costs: the goal is at most three
// times the time. Run under Wine, with Windows' conversions:
//   scripts/wine-run build/windows/tools/bench/preview_checks_bench.exe [--repetitions N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Bench.h"
#include "IniFile.h"
#include "PluginReading.h"
#include "SettingsCheck.h"

namespace {

using namespace preview;

constexpr std::size_t FileSize = 10u << 20;
constexpr double Goal = 3.0;

// Lines of the same length to the end of the file: "[S0000001]" or "K0000001=x".
std::string FileOf(const char* head, const char* format) {
    std::string file = head;
    file.reserve(FileSize + 64);
    for (int n = 0; file.size() < FileSize; ++n) {
        char line[32];
        std::snprintf(line, sizeof line, format, n);
        file += line;
    }
    return file;
}

void ReadAndCheck(const std::string& bytes) {
    const IniFile game(bytes, WindowsReading);
    bench::DoNotOptimize(CheckSettings(game));
    bench::DoNotOptimize(ReadAsThePlugin(game));
    const IniFile wine(bytes, WineReading);
    bench::DoNotOptimize(ReadAsThePlugin(wine));
}

} // namespace

int main(int argc, char** argv) {
    bench::Options options;
    options.repetitions = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--repetitions") == 0) {
            options.repetitions = std::atoi(argv[i + 1]);
        }
    }
    const std::string sections = FileOf("", "[S%07d]\r\n");
    const std::string keys = FileOf("[Main]\r\n", "K%07d=x\r\n");
    const auto benchmark = [](const char* name, const std::string& file) {
        bench::Benchmark b;
        b.name = name;
        b.loop = bench::Loop([&file] { ReadAndCheck(file); });
        b.countsAllocations = false;
        return b;
    };
    const std::vector<bench::Result> results =
        bench::Run({benchmark("10 MiB of section headers", sections),
                    benchmark("10 MiB of unknown keys", keys)},
                   options);
    bench::PrintTable(results);
    const double ratio = results[0].median / results[1].median;
    std::printf("\nsection headers / unknown keys, medians: %.2f (goal: at most %.0f) %s\n", ratio,
                Goal, ratio <= Goal ? "met" : "NOT MET");
    return ratio <= Goal ? 0 : 1;
}
