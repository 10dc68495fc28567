// The plugin's benchmark: what a refusal costs end to end through RefusalStubA, the owning quest
// lookup, the placeholder pass and its scaling, the same expansion written the usual ways, the
// settings file and the whole start-up with the real DLL, and the DLL's size; then the ratios of
// this run and a check of each performance goal. The refusal, lookup and settings code is linked
// into this program, so that its heap allocations reach the counter (the DLL allocates through
// the C runtime, out of the counter's sight); the start-up loads the real DLL.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <io.h>
#include <windows.h>

#include "AuthorForms.h"
#include "Bench.h"
#include "BenchWorld.h"
#include "ComposeNotice.h"
#include "EntryPatch.h"
#include "GameImage.h"
#include "MessageDraw.h"
#include "NoticeText.h"
#include "OwningQuest.h"
#include "PatchSites.h"
#include "PluginHost.h"
#include "QuietGame.h"
#include "Settings.h"
#include "SettingsFile.h"
#include "UnixPaths.h"
#include "WindowsDoubles.h"

namespace {

bench::Options Options;
std::vector<bench::Benchmark> Benchmarks;
std::vector<bench::Result> Results;

// A benchmark's place in the list, by which its result is found after the run.
using Id = std::size_t;

Id Register(bench::Benchmark benchmark) {
    Benchmarks.push_back(std::move(benchmark));
    return Benchmarks.size() - 1;
}

// A benchmark of op in a loop, with what it needs set up before each repetition.
template <typename Op> Id Timed(const std::string& name, Op op, std::function<void()> enter = {}) {
    bench::Benchmark benchmark;
    benchmark.name = name;
    benchmark.loop = bench::Loop(std::move(op));
    benchmark.enter = std::move(enter);
    return Register(std::move(benchmark));
}

const bench::Result& Of(Id id) {
    return Results[id];
}

[[noreturn]] void Fail(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::fprintf(stderr, "tamsorrel_bench: ");
    std::vfprintf(stderr, format, arguments);
    std::fprintf(stderr, "\n");
    va_end(arguments);
    std::exit(1);
}

const PluginSettings Defaults;

// ---- A refusal, end to end --------------------------------------------------------------------

constexpr int OverrideKey = 0x47;

SHORT WINAPI KeyAlwaysDown(int) {
    return static_cast<SHORT>(0x8000);
}

sim::EntryPatch Keys;

struct RefusalCase {
    const InventoryEntry* entry;
    PluginSettings settings;
    std::vector<std::string> pool;
    bool keyDown;
};

// The plugin's state for the case, and the jumps into the plugin's code linked into this program
// written afresh: a start-up of the real DLL in between leaves its own jumps behind.
void Arm(const RefusalCase& refusal) {
    Settings = refusal.settings;
    MessagePool = refusal.pool;
    sim::RestoreSiteCode();
    if (!InstallPatches(Settings.ShowMessageBox)) {
        Fail("the jumps could not be written");
    }
    if (refusal.keyDown) {
        Keys = sim::PatchEntry("user32.dll", "GetAsyncKeyState",
                               reinterpret_cast<const void*>(KeyAlwaysDown));
    }
    sim::Quiet() = {};
}

void Disarm(const RefusalCase& refusal) {
    if (refusal.keyDown) {
        sim::UnpatchEntry(Keys);
    }
}

// The text the game goes on with: what its notice routine showed, or, at the override point,
// what the stub left in EAX.
std::string TextReached(const sim::Resumed& resumed) {
    if (resumed.at == sim::SiteABehindNotice) {
        return sim::Quiet().lastText ? sim::Quiet().lastText : "";
    }
    return reinterpret_cast<const char*>(resumed.eax);
}

// One refusal is checked first, so that the path timed is the one named: where the game is
// resumed, and with which text (any of `texts`).
Id Refusal(const std::string& name, const RefusalCase& refusal, std::uintptr_t at,
           const std::set<std::string>& texts) {
    const auto kept = std::make_shared<const RefusalCase>(refusal);
    bench::Benchmark benchmark;
    benchmark.name = name;
    benchmark.enter = [kept] { Arm(*kept); };
    benchmark.leave = [kept] { Disarm(*kept); };
    benchmark.loop = bench::Loop([entry = refusal.entry] { sim::RefuseAt(sim::SiteA, entry); });

    Arm(refusal);
    const sim::Resumed resumed = sim::RefuseAt(sim::SiteA, refusal.entry);
    if (resumed.at != at || !texts.count(TextReached(resumed))) {
        Fail("%s: resumed at %08X with '%s'", name.c_str(), resumed.at,
             TextReached(resumed).c_str());
    }
    Disarm(refusal);
    return Register(std::move(benchmark));
}

struct RefusalIds {
    Id defaultTemplate, longTemplate, pool, fallback, nullEntry, overrideDown, keyUp;
};

RefusalIds RegisterRefusals(const BenchWorld& world) {
    sim::QuietenGameRoutines();
    const AuthorValues values = WorldValues();
    const std::set<std::string> fallback = {Defaults.FallbackMessage};
    const std::string notice = ExpandFromStart(Defaults.Message, values);
    RefusalIds ids;

    ids.defaultTemplate =
        Refusal("Refusal via RefusalStubA: default template", {world.held, Defaults, {}, false},
                sim::SiteABehindNotice, {notice});

    PluginSettings longTemplate = Defaults;
    longTemplate.Message = LongTemplate();
    ids.longTemplate = Refusal("Refusal: 599-byte template, 50 placeholders",
                               {world.held, longTemplate, {}, false}, sim::SiteABehindNotice,
                               {ExpandFromStart(longTemplate.Message, values).substr(0, 599)});

    PluginSettings random = Defaults;
    random.PickRandomMessage = true;
    const RefusalCase pool = {world.held, random, PoolTemplates(), false};
    std::set<std::string> poolTexts;
    for (const std::string& entry : pool.pool) {
        poolTexts.insert(ExpandFromStart(entry, values));
    }
    SeedMessageDraw(20261222);
    // Every draw chooses anew: the refusals before the timing must show many of the entries.
    Arm(pool);
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) {
        sim::RefuseAt(sim::SiteA, world.held);
        seen.insert(sim::Quiet().lastText);
    }
    if (seen.size() < 90) {
        Fail("500 draws from the pool showed only %zu of its entries", seen.size());
    }
    ids.pool =
        Refusal("Refusal: pool draw from 99 entries", pool, sim::SiteABehindNotice, poolTexts);

    ids.fallback = Refusal("Refusal: fallback, no quest holds the item",
                           {world.unheld, Defaults, {}, false}, sim::SiteABehindNotice, fallback);
    ids.nullEntry = Refusal("Refusal: fallback, null entry", {nullptr, Defaults, {}, false},
                            sim::SiteABehindNotice, fallback);

    PluginSettings withKey = Defaults;
    withKey.QuestItemOverrideKey = OverrideKey;
    ids.overrideDown = Refusal("Refusal: override key down", {world.held, withKey, {}, true},
                               sim::SiteAOverride, fallback);
    // The key configured but up, asked of Wine's own GetAsyncKeyState: its cost comes on top of
    // every composed notice.
    ids.keyUp = Refusal("Refusal: override key up (Wine's GetAsyncKeyState)",
                        {world.held, withKey, {}, false}, sim::SiteABehindNotice, {notice});
    return ids;
}

// ---- The owning quest lookup and the composition -----------------------------------------------

Id Lookup(const std::string& name, const InventoryEntry* entry, const GameQuest* owner) {
    if (FindOwningQuest(entry) != owner) {
        Fail("%s: the lookup did not find the owner", name.c_str());
    }
    return Timed(name, [entry] { bench::DoNotOptimize(FindOwningQuest(entry)); });
}

void UseDefaults() {
    Settings = Defaults;
    MessagePool.clear();
}

Id Composition(const BenchWorld& world) {
    UseDefaults();
    const std::string expected = ExpandFromStart(Defaults.Message, WorldValues());
    if (ComposeNotice(world.item, world.owner) != expected) {
        Fail("ComposeNotice did not give '%s'", expected.c_str());
    }
    return Timed(
        "ComposeNotice: default template",
        [&world] { bench::DoNotOptimize(ComposeNotice(world.item, world.owner)); }, UseDefaults);
}

// ---- The expansion, ours against the usual forms -----------------------------------------------

struct ExpansionIds {
    Id ours, regex, fromStart;
};

ExpansionIds Expansions(const std::string& label, const std::string& templateText) {
    // Kept for the life of the program, for the loops to work on.
    const auto values = std::make_shared<const AuthorValues>(WorldValues());
    const auto view = std::make_shared<const NoticeValues>(ViewOf(*values));
    const auto passes = std::make_shared<const std::vector<RegexPass>>(BuildRegexPasses(*values));
    const auto text = std::make_shared<const std::string>(templateText);

    const std::string ours = ExpandTemplate(*text, *view);
    if (ExpandWithRegex(*text, *passes) != ours) {
        Fail("%s: std::regex_replace gave another text than ExpandTemplate", label.c_str());
    }
    if (ExpandFromStart(*text, *values) != ours) {
        Fail("%s: find and replace gave another text than ExpandTemplate", label.c_str());
    }
    ExpansionIds ids;
    ids.ours = Timed(label + ": ExpandTemplate",
                     [text, view] { bench::DoNotOptimize(ExpandTemplate(*text, *view)); });
    ids.regex = Timed(label + ": std::regex_replace",
                      [text, passes] { bench::DoNotOptimize(ExpandWithRegex(*text, *passes)); });
    ids.fromStart = Timed(label + ": find from start + replace", [text, values] {
        bench::DoNotOptimize(ExpandFromStart(*text, *values));
    });
    return ids;
}

// ---- ReplaceAll from 1 KB to 1 MB --------------------------------------------------------------

// 64-byte segments with one placeholder each. A pass turns every placeholder into another text
// of the same length and the next pass turns it back, so that every pass does the same work on a
// text of the same length, with nothing to set up between passes.
std::string SegmentText(std::size_t bytes, const char* placeholder) {
    std::string segment = std::string("Amulet of Kings, held by ") + placeholder + " until done.";
    segment.resize(64, ' ');
    std::string text;
    text.reserve(bytes);
    while (text.size() < bytes) {
        text += segment;
    }
    return text;
}

struct ScalingIds {
    std::vector<std::size_t> sizes;
    std::vector<Id> passes;
    // A new 1 MB block filled and freed, and the same block filled again: the difference is what
    // the first touch of a pass's new result block costs at that size.
    Id freshBlock, keptBlock;
};

ScalingIds RegisterReplaceAll() {
    static const char* const pattern = "{quest name}";
    static const char* const other = "{QUEST NAME}";
    ScalingIds ids;
    for (std::size_t kilobytes : {1, 4, 16, 64, 256, 1024}) {
        const std::size_t bytes = kilobytes * 1024;
        const auto text = std::make_shared<std::string>(SegmentText(bytes, pattern));
        std::string pass = *text;
        ReplaceAll(pass, pattern, other);
        if (pass != SegmentText(bytes, other)) {
            Fail("ReplaceAll over %zu KB did not replace every occurrence", kilobytes);
        }
        char name[80];
        std::snprintf(name, sizeof name, "ReplaceAll: %zu KB, %zu occurrences", kilobytes,
                      bytes / 64);
        ids.sizes.push_back(bytes);
        ids.passes.push_back(Timed(name, [text, forth = true]() mutable {
            ReplaceAll(*text, forth ? pattern : other, forth ? other : pattern);
            forth = !forth;
        }));
    }

    constexpr std::size_t bytes = 1024 * 1024;
    ids.freshBlock = Timed("Reference: new 1 MB block, filled, freed", [] {
        std::unique_ptr<char[]> block(new char[bytes]);
        std::memset(block.get(), 'x', bytes);
        bench::DoNotOptimize(block[bytes - 1]);
    });
    const std::shared_ptr<char[]> kept(new char[bytes]);
    ids.keptBlock = Timed("Reference: the same 1 MB block filled again", [kept] {
        std::memset(kept.get(), 'x', bytes);
        bench::DoNotOptimize(kept[bytes - 1]);
    });
    return ids;
}

// ---- The settings file -------------------------------------------------------------------------

// Loads take turns over more game folders than Wine's profile reader keeps files in its cache,
// so that each reads and parses its file afresh, as the one load of a game session does.
constexpr int RotatedFolders = 16;

std::string Scratch() {
    return sim::ProgramFolder() + "\\tamsorrel_bench";
}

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

// A load on the state of a freshly mapped library. Copying the built-in settings back reuses
// the texts' storage, so only the load's own allocations are counted.
Id SettingsLoad(const std::string& name, const std::vector<std::string>& folders,
                std::size_t poolEntries) {
    const auto load = [folders, next = std::size_t{0}]() mutable {
        SetCurrentDirectoryA(folders[next].c_str());
        next = (next + 1) % folders.size();
        Settings = Defaults;
        MessagePool.clear();
        LoadSettings();
    };
    auto check = load;
    check();
    if (MessagePool.size() != poolEntries || (poolEntries && MessagePool[0].size() != 599)) {
        Fail("%s: the pool holds %zu entries", name.c_str(), MessagePool.size());
    }
    UseDefaults();
    bench::Benchmark benchmark;
    benchmark.name = name;
    benchmark.loop = bench::Loop(load);
    benchmark.leave = UseDefaults;
    return Register(std::move(benchmark));
}

// ---- The start-up with the real DLL ------------------------------------------------------------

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
    const double start = bench::Seconds();
    const sim::LoadedPlugin plugin = sim::LoadPlugin(dll);
    if (!plugin.module || !plugin.query(&host, &description) || !plugin.load(&host)) {
        RestoreStandardOutput();
        Fail("the plugin refused to start in %s", gameFolder.c_str());
    }
    const double seconds = bench::Seconds() - start;
    FreeLibrary(static_cast<HMODULE>(plugin.module));
    return seconds;
}

Id StartUps(const std::string& name, const std::string& dll,
            const std::vector<std::string>& gameFolders) {
    SilenceStandardOutput();
    StartUp(dll, gameFolders[0]);
    RestoreStandardOutput();
    bench::Benchmark benchmark;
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

// ---- The summary -------------------------------------------------------------------------------

int Missed = 0;

void Goal(bool met, const char* goal, const std::string& figure, const char* reason) {
    std::printf("%-6s %s: %s\n", met ? "met" : "MISSED", goal, figure.c_str());
    if (!met) {
        ++Missed;
        std::printf("       why: %s\n", reason);
    }
}

std::string Format(const char* format, ...) {
    char text[512];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

std::string FrameShare(const bench::Result& result) {
    constexpr double FrameNanoseconds = 1e9 / 60.0;
    return Format("%-52s %10s = %.4f%% of a frame", result.name.c_str(),
                  bench::FormatTime(result.median).c_str(),
                  100.0 * result.median / FrameNanoseconds);
}

void ParseOptions(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--repetitions") == 0) {
            Options.repetitions = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--min-time") == 0) {
            Options.minSeconds = std::atof(argv[i + 1]);
        } else {
            Fail("unknown option %s (known: --repetitions N, --min-time SECONDS)", argv[i]);
        }
    }
    if (Options.repetitions < 2 || Options.minSeconds <= 0) {
        Fail("at least 2 repetitions and a positive minimum time");
    }
}

} // namespace

int main(int argc, char** argv) {
    ParseOptions(argc, argv);
    sim::InitGameImage();
    const BenchWorld world = BuildWorld();
    const std::string dll = sim::WindowsPathOf(TAMSORREL_DLL);
    std::error_code error;
    const std::uintmax_t dllSize = std::filesystem::file_size(dll, error);
    if (error) {
        Fail("cannot read the size of %s", dll.c_str());
    }
    std::filesystem::remove_all(Scratch());
    std::filesystem::create_directories(Scratch());

    const RefusalIds refusals = RegisterRefusals(world);
    const Id lookup = Lookup("FindOwningQuest: realistic entry", world.held, world.owner);
    const Id largeLookup =
        Lookup("FindOwningQuest: 100 lists, 1,000 alias instances", world.large, world.owner);
    const Id composed = Composition(world);
    const ExpansionIds defaultExpansion = Expansions("Expand default template", Defaults.Message);
    const ExpansionIds longExpansion =
        Expansions("Expand 599 bytes, 50 placeholders", LongTemplate());
    const ScalingIds scaling = RegisterReplaceAll();
    const std::string file = FullSettingsFile();
    const std::vector<std::string> fullFolders = GameFolders("full", &file);
    const std::vector<std::string> emptyFolders = GameFolders("absent", nullptr);
    const Id settingsNone = SettingsLoad("LoadSettings: no settings file", emptyFolders, 0);
    const Id settingsFull =
        SettingsLoad("LoadSettings: all keys, 99 entries of 599 bytes", fullFolders, 99);
    // Folders of their own, so that no load of the settings above has left a file in the
    // profile reader's cache for a start-up.
    const Id startNone =
        StartUps("Start-up, real DLL: no settings file", dll, GameFolders("start-absent", nullptr));
    const Id startFull =
        StartUps("Start-up, real DLL: full 99-entry pool", dll, GameFolders("start-full", &file));

    Results = bench::Run(Benchmarks, Options);

    std::printf("Time per operation: %d repetitions, run in rounds of one repetition of each "
                "benchmark in shuffled order; the iterations of one repetition are calibrated to "
                "%.0f ms at least. Start-ups: one per repetition.\n\n",
                Options.repetitions, Options.minSeconds * 1e3);
    bench::PrintTable(Results);

    const auto speedup = [](const ExpansionIds& ids, Id other) {
        return Of(other).median / Of(ids.ours).median;
    };
    std::printf("\nRatios in this run (of medians)\n");
    std::printf("  ExpandTemplate speed-up, default template: %.1fx over std::regex_replace, "
                "%.2fx over find from start + replace\n",
                speedup(defaultExpansion, defaultExpansion.regex),
                speedup(defaultExpansion, defaultExpansion.fromStart));
    std::printf("  ExpandTemplate speed-up, 599 bytes/50 placeholders: %.1fx over "
                "std::regex_replace, %.2fx over find from start + replace\n",
                speedup(longExpansion, longExpansion.regex),
                speedup(longExpansion, longExpansion.fromStart));
    std::vector<double> perByte;
    for (std::size_t i = 0; i < scaling.sizes.size(); ++i) {
        perByte.push_back(Of(scaling.passes[i]).median / static_cast<double>(scaling.sizes[i]));
        std::printf("  ReplaceAll %5zu KB: %.3f ns/byte, %.2fx linear (time per byte against "
                    "1 KB)\n",
                    scaling.sizes[i] / 1024, perByte[i], perByte[i] / perByte[0]);
    }
    const double firstTouch = Of(scaling.freshBlock).median - Of(scaling.keptBlock).median;
    const double largestPass = Of(scaling.passes.back()).median;
    const double untouchedRatio =
        (largestPass - firstTouch) / static_cast<double>(scaling.sizes.back()) / perByte[0];
    std::printf("  ReplaceAll  1024 KB less the first touch of its new result block (%s): "
                "%.2fx linear\n",
                bench::FormatTime(firstTouch).c_str(), untouchedRatio);
    std::printf("  FindOwningQuest, 100 lists/1,000 instances against the realistic entry: "
                "%.1fx\n",
                Of(largeLookup).median / Of(lookup).median);
    std::printf("  LoadSettings, full file against none: %.1fx\n",
                Of(settingsFull).median / Of(settingsNone).median);
    std::printf("  Start-up, full 99-entry pool against no settings file: %.1fx\n",
                Of(startFull).median / Of(startNone).median);
    std::printf("\nDLL: %s, %ju bytes\n", dll.c_str(), dllSize);

    std::printf("\nA refusal against a 60 Hz frame (16.7 ms)\n");
    for (Id id : {refusals.defaultTemplate, refusals.longTemplate, refusals.pool, refusals.fallback,
                  refusals.overrideDown, refusals.keyUp}) {
        std::printf("  %s\n", FrameShare(Of(id)).c_str());
    }

    std::printf("\nGoals\n");
    Goal(Of(lookup).allocations == 0 && Of(largeLookup).allocations == 0,
         "0 allocations in the lookup",
         Format("%.2f and %.2f per lookup", Of(lookup).allocations, Of(largeLookup).allocations),
         "FindOwningQuest allocated; it is to read the game's records in place and nothing else");
    Goal(Of(refusals.fallback).allocations == 0 && Of(refusals.nullEntry).allocations == 0,
         "0 allocations on the fallback path",
         Format("%.2f (no quest), %.2f (null entry) per refusal", Of(refusals.fallback).allocations,
                Of(refusals.nullEntry).allocations),
         "the fallback path made a text instead of handing back the setting's own characters");
    Goal(Of(refusals.overrideDown).allocations == 0, "0 allocations on the override path",
         Format("%.2f per refusal", Of(refusals.overrideDown).allocations),
         "the override path made a text instead of handing back the setting's own characters");
    Goal(Of(refusals.defaultTemplate).allocations <= 2 && Of(composed).allocations <= 2,
         "at most 2 allocations per composed notice, default template",
         Format("%.2f per refusal, %.2f per ComposeNotice",
                Of(refusals.defaultTemplate).allocations, Of(composed).allocations),
         "the composition made more texts than the two buffers its passes take turns in");
    const double ratio = perByte.back() / perByte.front();
    Goal(ratio <= 1.3, "ReplaceAll within 1.3x of linear at 1 MB",
         Format("%.2fx the time per byte of 1 KB", ratio),
         Format("each pass writes into a new block; at 1 MB the heap gives it fresh pages, whose "
                "first touch costs %s of the pass's %s (the references above); less that, the "
                "pass is %.2fx linear",
                bench::FormatTime(firstTouch).c_str(), bench::FormatTime(largestPass).c_str(),
                untouchedRatio)
             .c_str());
    const double regexSpeedup = speedup(defaultExpansion, defaultExpansion.regex);
    Goal(regexSpeedup >= 10, "at least 10x faster than std::regex_replace, default template",
         Format("%.1fx", regexSpeedup),
         "ExpandTemplate has slowed down, or the machine was busy during its repetitions (see CV)");
    Goal(dllSize < 100 * 1024, "DLL under 100 KB (102,400 bytes)", Format("%ju bytes", dllSize),
         "the DLL has grown; build/windows/plugin/tamsorrel.map shows what each library brings");
    std::printf("%d of 7 goals missed\n", Missed);
    return 0;
}
