// What the files of the benchmark program share: the list of benchmarks, each found by its place
// in it and its result by that place once the run is over; the groups of rows that each file
// registers; and what the summary reads of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Bench.h"
#include "BenchWorld.h"
#include "DllParts.h"
#include "Settings.h"

namespace bench {

// A benchmark's place in the list.
using Id = std::size_t;

Id Register(Benchmark benchmark);

// A benchmark of op in a loop, with what it needs set up before each repetition and taken down
// after it.
template <typename Op>
Id Timed(const std::string& name, Op op, std::function<void()> enter = {},
         std::function<void()> leave = {}) {
    Benchmark benchmark;
    benchmark.name = name;
    benchmark.loop = Loop(std::move(op));
    benchmark.enter = std::move(enter);
    benchmark.leave = std::move(leave);
    return Register(std::move(benchmark));
}

const Result& Of(Id id);

// Stops the program with the reason.
[[noreturn]] void Fail(const char* format, ...);
std::string Format(const char* format, ...);

// The built-in settings, read only.
extern const PluginSettings Defaults;
// Puts the built-in settings and an empty pool back in place of the plugin's settings.
void UseDefaults();

// Room for any notice expanded here, whole.
inline constexpr std::size_t ExpansionRoom = 4096;

// ---- RefusalRows.cpp: refusals end to end, and the test bed's costs in them

struct RefusalIds {
    Id defaultTemplate, longTemplate, pool, sixPasses, fallback, nullEntry, overrideDown, keyUp;
    Id lean;         // the lean handler, the floor of a refusal with the default template
    Id leanFallback; // the lean handler's refusal that finds no quest
    // How many times one refusal of each row calls the game's dynamic cast.
    std::map<Id, unsigned> casts;
};
RefusalIds RegisterRefusals(const BenchWorld& world);

// What every refusal row holds that is the test bed's, not the plugin's.
struct TestBedIds {
    // The game's own code at site A, unpatched, and its quiet notice routine, entered through the
    // one-thread harness of the refusal rows, and through the test bed's, whose per-thread state
    // that harness leaves out.
    Id oneThread, perThread;
    // The test bed's stand-in for the game's dynamic cast, called as the plugin calls it, with
    // the arguments of every cast of a refusal with the default template.
    Id casts;
    unsigned castsPerOperation;
};
TestBedIds RegisterTestBed(const BenchWorld& world, const RefusalIds& refusals);

// ---- TextRows.cpp: the lookup, the composition, the expansion, ReplaceAll

Id Lookup(const std::string& name, const InventoryEntry* entry, const GameQuest* owner);
Id Composition(const BenchWorld& world);

struct ExpansionIds {
    Id ours, sixPasses, regex, resume, fromStart, onePass, lean;
};
ExpansionIds Expansions(const std::string& label, const std::string& templateText);

// Two series over the same texts, each operation leaving the text as it found it: a replacement
// of the same length, which ReplaceAll makes in place, and back; and a longer one, for which it
// writes a new block, followed by the shorter one back, in place.
struct ScalingIds {
    std::vector<std::size_t> sizes;
    std::vector<Id> inPlace, longer;
    // A new 1 MB block filled and freed, and the same block filled again: the difference is what
    // the first touch of a pass's new result block costs at that size.
    Id freshBlock, keptBlock;
};
ScalingIds RegisterReplaceAll();

// ---- StartUpRows.cpp: the settings file, the start-up with the real DLL, the DLL's parts

// The benchmark's scratch folder.
std::string Scratch();

struct StartUpIds {
    Id settingsNone, settingsFull, startNone, startShipped, startFull;
};
StartUpIds RegisterSettingsAndStartUps(const std::string& dll);

// The DLL as built, with the parts that its linker map shows.
struct DllFacts {
    std::string path;
    std::uintmax_t size;
    std::vector<DllPart> parts;
};
DllFacts ReadDll();

// ---- Summary.cpp: the ratios of the run and the goals

// Every benchmark of the run.
struct Registered {
    RefusalIds refusals;
    TestBedIds testBed;
    Id lookup, lookupAllBitsSet, largeLookup, composed;
    ExpansionIds defaultExpansion, longExpansion;
    ScalingIds scaling;
    StartUpIds startUps;
};

void PrintRatios(const Registered& ids);
void PrintDll(const DllFacts& dll);
void PrintFrameShares(const RefusalIds& refusals);
void CheckGoals(const Registered& ids, const DllFacts& dll);

} // namespace bench
