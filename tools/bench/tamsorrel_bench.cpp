// The plugin's benchmark: what a refusal costs end to end through RefusalStubA, against the game's
// own refusal in the same harness; the owning quest lookup; the placeholder expansion against the
// same expansion written the usual ways; the scaling of ReplaceAll; the settings file and the
// whole start-up with the real DLL; the DLL's size and what each part of it costs; then the ratios
// of this run and a check of each performance goal. The refusal, lookup and settings code is
// linked into this program, so that its heap allocations reach the counter (the DLL allocates
// through the C runtime, out of the counter's sight); the start-up loads the real DLL.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Bench.h"
#include "BenchWorld.h"
#include "GameImage.h"
#include "Rows.h"
#include "Settings.h"

namespace bench {

namespace {

Options RunOptions;
std::vector<Benchmark> Benchmarks;
std::vector<Result> Results;

} // namespace

const PluginSettings Defaults;

Id Register(Benchmark benchmark) {
    Benchmarks.push_back(std::move(benchmark));
    return Benchmarks.size() - 1;
}

const Result& Of(Id id) {
    return Results[id];
}

void Fail(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::fprintf(stderr, "tamsorrel_bench: ");
    std::vfprintf(stderr, format, arguments);
    std::fprintf(stderr, "\n");
    va_end(arguments);
    std::exit(1);
}

std::string Format(const char* format, ...) {
    char text[512];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

void UseDefaults() {
    Settings = PluginSettings{};
    MessagePool.clear();
}

namespace {

void ParseOptions(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--repetitions") == 0) {
            RunOptions.repetitions = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--min-time") == 0) {
            RunOptions.minSeconds = std::atof(argv[i + 1]);
        } else {
            Fail("unknown option %s (known: --repetitions N, --min-time SECONDS)", argv[i]);
        }
    }
    if (RunOptions.repetitions < 2 || RunOptions.minSeconds <= 0) {
        Fail("at least 2 repetitions and a positive minimum time");
    }
}

Registered RegisterAll(const BenchWorld& world, const std::string& dll) {
    Registered ids;
    ids.refusals = RegisterRefusals(world);
    ids.testBed = RegisterTestBed(world, ids.refusals);
    ids.lookup = Lookup("FindOwningQuest: realistic entry", world.held, world.owner);
    ids.lookupAllBitsSet = Lookup("FindOwningQuest: realistic entry, every presence bit set",
                                  world.heldAllBitsSet, world.owner);
    ids.largeLookup =
        Lookup("FindOwningQuest: 100 lists, 1,000 alias instances", world.large, world.owner);
    ids.composed = Composition(world);
    ids.defaultExpansion = Expansions("Expand default template", std::string(Defaults.Message));
    ids.longExpansion =
        Expansions(Format("Expand %zu bytes, 50 placeholders", MaxSettingLength), LongTemplate());
    ids.scaling = RegisterReplaceAll();
    ids.startUps = RegisterSettingsAndStartUps(dll);
    return ids;
}

void RunAndReport(int argc, char** argv) {
    ParseOptions(argc, argv);
    sim::InitGameImage();
    const BenchWorld world = BuildWorld();
    const DllFacts dll = ReadDll();
    std::filesystem::remove_all(Scratch());
    std::filesystem::create_directories(Scratch());
    const Registered ids = RegisterAll(world, dll.path);

    Results = Run(Benchmarks, RunOptions);

    std::printf("Time per operation: %d repetitions, run in rounds of one repetition of each "
                "benchmark in shuffled order; the iterations of one repetition are calibrated to "
                "%.0f ms at least. Start-ups: one per repetition.\n\n",
                RunOptions.repetitions, RunOptions.minSeconds * 1e3);
    PrintTable(Results);
    PrintRatios(ids);
    PrintDll(dll);
    PrintFrameShares(ids.refusals);
    CheckGoals(ids, dll);
}

} // namespace
} // namespace bench

int main(int argc, char** argv) {
    bench::RunAndReport(argc, argv);
    return 0;
}
