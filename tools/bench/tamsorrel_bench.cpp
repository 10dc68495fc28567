// The plugin's benchmark: what a refusal costs end to end through RefusalStubA, the owning quest
// lookup, the placeholder expansion and the scaling of its six passes, the same expansion written
// the usual ways, the settings file and the whole start-up with the real DLL, and the DLL's size
// and what each part of it costs; then the ratios of this run and a check of each performance
// goal. The refusal, lookup and settings code is linked
// into this program, so that its heap allocations reach the counter (the DLL allocates through
// the C runtime, out of the counter's sight); the start-up loads the real DLL.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <io.h>
#include <windows.h>

#include "AuthorForms.h"
#include "Bench.h"
#include "BenchWorld.h"
#include "ComposeNotice.h"
#include "DllParts.h"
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

// The built-in settings, read only.
const PluginSettings Defaults;

// Room for any notice expanded here, whole.
constexpr std::size_t ExpansionRoom = 4096;

// ---- A refusal, end to end --------------------------------------------------------------------

constexpr int OverrideKey = 0x47;

SHORT WINAPI KeyAlwaysDown(int) {
    return static_cast<SHORT>(0x8000);
}

sim::EntryPatch Keys;

struct RefusalCase {
    const InventoryEntry* entry;
    std::string message = std::string(Defaults.Message);
    std::int32_t overrideKey = 0;
    std::vector<std::string> pool = {}; // when not empty, the template is drawn from it
    bool keyDown = false;
};

// The plugin's state for the case, and the jumps into the plugin's code linked into this program
// written afresh: a start-up of the real DLL in between leaves its own jumps behind.
void Arm(const RefusalCase& refusal) {
    Settings = PluginSettings{};
    MessagePool.clear();
    bool stored = Settings.Message.Assign(refusal.message);
    Settings.QuestItemOverrideKey = refusal.overrideKey;
    Settings.PickRandomMessage = !refusal.pool.empty();
    for (const std::string& entry : refusal.pool) {
        stored = stored && MessagePool.Append(entry);
    }
    if (!stored) {
        Fail("no memory for the settings of a refusal");
    }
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
    Id defaultTemplate, longTemplate, pool, sixPasses, fallback, nullEntry, overrideDown, keyUp;
};

// A template that the one scan cannot expand: the "{" in front of the quest's name could become
// a placeholder with what is inserted behind it, so the six passes run, with their working texts.
std::string SixPassTemplate() {
    return std::string(ItemNamePlaceholder) + " locked by: {" + std::string(QuestNamePlaceholder) +
           "}";
}

RefusalIds RegisterRefusals(const BenchWorld& world) {
    sim::QuietenGameRoutines();
    const AuthorValues values = WorldValues();
    const std::set<std::string> fallback = {std::string(Defaults.FallbackMessage)};
    const std::string notice = ExpandFromStart(std::string(Defaults.Message), values);
    RefusalIds ids;

    ids.defaultTemplate = Refusal("Refusal via RefusalStubA: default template", {world.held},
                                  sim::SiteABehindNotice, {notice});

    ids.longTemplate =
        Refusal("Refusal: 599-byte template, 50 placeholders", {world.held, LongTemplate()},
                sim::SiteABehindNotice, {ExpandFromStart(LongTemplate(), values).substr(0, 599)});

    ids.sixPasses = Refusal("Refusal: template for the six passes (\"{{quest name}}\")",
                            {world.held, SixPassTemplate()}, sim::SiteABehindNotice,
                            {ExpandWithRegex(SixPassTemplate(), BuildRegexPasses(values))});

    RefusalCase pool = {world.held};
    pool.pool = PoolTemplates();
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

    ids.fallback = Refusal("Refusal: fallback, no quest holds the item", {world.unheld},
                           sim::SiteABehindNotice, fallback);
    ids.nullEntry =
        Refusal("Refusal: fallback, null entry", {nullptr}, sim::SiteABehindNotice, fallback);

    RefusalCase withKey = {world.held};
    withKey.overrideKey = OverrideKey;
    withKey.keyDown = true;
    ids.overrideDown = Refusal("Refusal: override key down", withKey, sim::SiteAOverride, fallback);
    // The key configured but up, asked of Wine's own GetAsyncKeyState: its cost comes on top of
    // every composed notice.
    withKey.keyDown = false;
    ids.keyUp = Refusal("Refusal: override key up (Wine's GetAsyncKeyState)", withKey,
                        sim::SiteABehindNotice, {notice});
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
    Settings = PluginSettings{};
    MessagePool.clear();
}

// Into a buffer of the size of the game's, as the refusal handler composes.
Id Composition(const BenchWorld& world) {
    UseDefaults();
    const std::string expected = ExpandFromStart(std::string(Defaults.Message), WorldValues());
    char notice[600];
    if (!ComposeNotice(world.item, world.owner, notice, sizeof notice - 1) || notice != expected) {
        Fail("ComposeNotice did not give '%s'", expected.c_str());
    }
    return Timed(
        "ComposeNotice: default template",
        [&world] {
            char notice[600];
            bench::DoNotOptimize(ComposeNotice(world.item, world.owner, notice, sizeof notice - 1));
            bench::DoNotOptimize(notice);
        },
        UseDefaults);
}

// ---- The expansion, ours against the usual forms -----------------------------------------------

struct ExpansionIds {
    Id ours, sixPasses, regex, fromStart;
};

// The template expanded by ExpandTemplate, whole.
std::string Expanded(const std::string& templateText, const NoticeValues& values) {
    char out[ExpansionRoom];
    const std::optional<std::size_t> written =
        ExpandTemplate(templateText, values, out, sizeof out);
    if (!written || *written == sizeof out) {
        Fail("ExpandTemplate gave no text, or one that fills its room");
    }
    return std::string(out, *written);
}

ExpansionIds Expansions(const std::string& label, const std::string& templateText) {
    // Kept for the life of the program, for the loops to work on.
    const auto values = std::make_shared<const AuthorValues>(WorldValues());
    const auto view = std::make_shared<const NoticeValues>(ViewOf(*values));
    const auto passes = std::make_shared<const std::vector<RegexPass>>(BuildRegexPasses(*values));
    const auto text = std::make_shared<const std::string>(templateText);

    const std::string ours = Expanded(*text, *view);
    if (!ExpandsInOnePass(*text, *view)) {
        Fail("%s: the template does not expand in one scan", label.c_str());
    }
    ByteString sixPasses;
    if (!ExpandInSixPasses(*text, *view, sixPasses) || sixPasses != ours) {
        Fail("%s: the six passes gave another text than ExpandTemplate", label.c_str());
    }
    if (ExpandWithRegex(*text, *passes) != ours) {
        Fail("%s: std::regex_replace gave another text than ExpandTemplate", label.c_str());
    }
    if (ExpandFromStart(*text, *values) != ours) {
        Fail("%s: find and replace gave another text than ExpandTemplate", label.c_str());
    }
    ExpansionIds ids;
    ids.ours = Timed(label + ": ExpandTemplate (one scan)", [text, view] {
        char out[ExpansionRoom];
        bench::DoNotOptimize(ExpandTemplate(*text, *view, out, sizeof out));
        bench::DoNotOptimize(out);
    });
    ids.sixPasses = Timed(label + ": the six passes (ReplaceAll)", [text, view] {
        ByteString result;
        bench::DoNotOptimize(ExpandInSixPasses(*text, *view, result));
    });
    ids.regex = Timed(label + ": std::regex_replace",
                      [text, passes] { bench::DoNotOptimize(ExpandWithRegex(*text, *passes)); });
    ids.fromStart = Timed(label + ": find from start + replace", [text, values] {
        bench::DoNotOptimize(ExpandFromStart(*text, *values));
    });
    return ids;
}

// ---- ReplaceAll from 1 KB to 1 MB --------------------------------------------------------------

// 64-byte segments with one placeholder each.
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

// Two series over the same texts, each operation leaving the text as it found it, so that there
// is nothing to set up between operations: a replacement of the same length, which ReplaceAll
// makes in place, and back; and a longer one, for which it writes a new block, followed by the
// shorter one back, in place.
struct ScalingIds {
    std::vector<std::size_t> sizes;
    std::vector<Id> inPlace, longer;
    // A new 1 MB block filled and freed, and the same block filled again: the difference is what
    // the first touch of a pass's new result block costs at that size.
    Id freshBlock, keptBlock;
};

ScalingIds RegisterReplaceAll() {
    static const char* const pattern = "{quest name}";
    static const char* const sameLength = "{QUEST NAME}";
    static const char* const longer = "The Quest of the Blades";
    const auto replaceAll = [](ByteString& text, const char* from, const char* to) {
        if (!ReplaceAll(text, from, to)) {
            Fail("ReplaceAll ran out of memory");
        }
    };
    ScalingIds ids;
    for (std::size_t kilobytes : {1, 4, 16, 64, 256, 1024}) {
        const std::size_t bytes = kilobytes * 1024;
        const auto text = std::make_shared<ByteString>();
        const std::size_t occurrences = bytes / 64;
        const std::size_t grownBy = std::strlen(longer) - std::strlen(pattern);
        ByteString pass, longerPass;
        if (!text->Assign(SegmentText(bytes, pattern)) || !pass.Assign(*text) ||
            !longerPass.Assign(*text) || !ReplaceAll(pass, pattern, sameLength) ||
            pass != SegmentText(bytes, sameLength) || !ReplaceAll(longerPass, pattern, longer) ||
            longerPass.size() != bytes + occurrences * grownBy ||
            std::string_view(longerPass).find(pattern) != std::string_view::npos ||
            !ReplaceAll(longerPass, longer, pattern) || longerPass != *text) {
            Fail("ReplaceAll over %zu KB did not replace every occurrence", kilobytes);
        }
        char name[96];
        ids.sizes.push_back(bytes);
        std::snprintf(name, sizeof name, "ReplaceAll: %zu KB, %zu occurrences, same length",
                      kilobytes, occurrences);
        ids.inPlace.push_back(Timed(name, [text, replaceAll] {
            replaceAll(*text, pattern, sameLength);
            replaceAll(*text, sameLength, pattern);
        }));
        std::snprintf(name, sizeof name, "ReplaceAll: %zu KB, %zu occurrences, longer", kilobytes,
                      occurrences);
        ids.longer.push_back(Timed(name, [text, replaceAll] {
            replaceAll(*text, pattern, longer);
            replaceAll(*text, longer, pattern);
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

// The file's text, from a path of the build tree.
std::string ReadBuildFile(const char* unixPath) {
    std::ifstream file(sim::WindowsPathOf(unixPath), std::ios::binary);
    if (!file) {
        Fail("cannot read %s", unixPath);
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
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
    const std::vector<DllPart> dllParts = DllParts(sim::WindowsPathOf(TAMSORREL_DLL_MAP), dllSize);
    if (dllParts.size() < 2) {
        Fail("cannot read the linker map %s", TAMSORREL_DLL_MAP);
    }
    std::filesystem::remove_all(Scratch());
    std::filesystem::create_directories(Scratch());

    const RefusalIds refusals = RegisterRefusals(world);
    const Id lookup = Lookup("FindOwningQuest: realistic entry", world.held, world.owner);
    const Id largeLookup =
        Lookup("FindOwningQuest: 100 lists, 1,000 alias instances", world.large, world.owner);
    const Id composed = Composition(world);
    const ExpansionIds defaultExpansion =
        Expansions("Expand default template", std::string(Defaults.Message));
    const ExpansionIds longExpansion =
        Expansions("Expand 599 bytes, 50 placeholders", LongTemplate());
    const ScalingIds scaling = RegisterReplaceAll();
    const std::string file = FullSettingsFile();
    const std::string shipped = ReadBuildFile(TAMSORREL_SHIPPED_SETTINGS);
    const std::vector<std::string> fullFolders = GameFolders("full", &file);
    const std::vector<std::string> emptyFolders = GameFolders("absent", nullptr);
    const Id settingsNone = SettingsLoad("LoadSettings: no settings file", emptyFolders, 0);
    const Id settingsFull =
        SettingsLoad("LoadSettings: all keys, 99 entries of 599 bytes", fullFolders, 99);
    // Folders of their own, so that no load of the settings above has left a file in the
    // profile reader's cache for a start-up.
    const Id startNone =
        StartUps("Start-up, real DLL: no settings file", dll, GameFolders("start-absent", nullptr));
    const Id startShipped = StartUps("Start-up, real DLL: the shipped settings file", dll,
                                     GameFolders("start-shipped", &shipped));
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
    for (const auto& [label, ids] : {std::pair{"default template", defaultExpansion},
                                     std::pair{"599 bytes/50 placeholders", longExpansion}}) {
        std::printf("  ExpandTemplate speed-up, %s: %.1fx over std::regex_replace, %.2fx over "
                    "find from start + replace, %.2fx over its own six passes\n",
                    label, speedup(ids, ids.regex), speedup(ids, ids.fromStart),
                    speedup(ids, ids.sixPasses));
    }
    const double composedOverFallback =
        Of(refusals.defaultTemplate).median / Of(refusals.fallback).median;
    std::printf("  Refusal, default template against a refusal that finds no quest: %.2fx\n",
                composedOverFallback);
    // The time per byte of each size against that of 1 KB, for one series.
    const auto linearity = [&scaling](const std::vector<Id>& series) {
        std::vector<double> ratios;
        const double first = Of(series[0]).median / static_cast<double>(scaling.sizes[0]);
        for (std::size_t i = 0; i < series.size(); ++i) {
            ratios.push_back(Of(series[i]).median / static_cast<double>(scaling.sizes[i]) / first);
        }
        return ratios;
    };
    const std::vector<double> inPlaceRatios = linearity(scaling.inPlace);
    const std::vector<double> longerRatios = linearity(scaling.longer);
    for (std::size_t i = 0; i < scaling.sizes.size(); ++i) {
        std::printf(
            "  ReplaceAll %5zu KB, there and back: same length %.3f ns/byte, %.2fx linear; "
            "longer %.3f ns/byte, %.2fx linear (time per byte against 1 KB)\n",
            scaling.sizes[i] / 1024,
            Of(scaling.inPlace[i]).median / static_cast<double>(scaling.sizes[i]), inPlaceRatios[i],
            Of(scaling.longer[i]).median / static_cast<double>(scaling.sizes[i]), longerRatios[i]);
    }
    const double firstTouch = Of(scaling.freshBlock).median - Of(scaling.keptBlock).median;
    const double largestLonger = Of(scaling.longer.back()).median;
    const double untouchedRatio = (largestLonger - firstTouch) /
                                  static_cast<double>(scaling.sizes.back()) /
                                  (Of(scaling.longer[0]).median / 1024.0);
    std::printf("  ReplaceAll  1024 KB, longer, less the first touch of its new result block (%s): "
                "%.2fx linear\n",
                bench::FormatTime(firstTouch).c_str(), untouchedRatio);
    std::printf("  FindOwningQuest, 100 lists/1,000 instances against the realistic entry: "
                "%.1fx\n",
                Of(largeLookup).median / Of(lookup).median);
    std::printf("  LoadSettings, full file against none: %.1fx\n",
                Of(settingsFull).median / Of(settingsNone).median);
    std::printf("  Start-up, shipped settings file against none: %.1fx\n",
                Of(startShipped).median / Of(startNone).median);
    std::printf("  Start-up, full 99-entry pool against no settings file: %.1fx\n",
                Of(startFull).median / Of(startNone).median);

    std::printf("\nDLL: %s, %ju bytes; its parts, from the linker map beside it:\n\n", dll.c_str(),
                dllSize);
    std::printf("| %-40s | %6s |\n|%s|-------:|\n", "Part", "Bytes", std::string(42, '-').c_str());
    for (const DllPart& part : dllParts) {
        std::printf("| %-40s | %6ju |\n", part.name.c_str(), part.bytes);
    }

    std::printf("\nA refusal against a 60 Hz frame (16.7 ms)\n");
    for (Id id : {refusals.defaultTemplate, refusals.longTemplate, refusals.pool,
                  refusals.sixPasses, refusals.fallback, refusals.overrideDown, refusals.keyUp}) {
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
    const double oneScanAllocations =
        Of(refusals.defaultTemplate).allocations + Of(refusals.longTemplate).allocations +
        Of(refusals.pool).allocations + Of(composed).allocations +
        Of(defaultExpansion.ours).allocations + Of(longExpansion.ours).allocations;
    Goal(oneScanAllocations == 0, "0 allocations wherever the notice is composed in one scan",
         Format("%.2f (default template), %.2f (599 bytes), %.2f (pool) per refusal; %.2f per "
                "ComposeNotice; %.2f and %.2f per ExpandTemplate",
                Of(refusals.defaultTemplate).allocations, Of(refusals.longTemplate).allocations,
                Of(refusals.pool).allocations, Of(composed).allocations,
                Of(defaultExpansion.ours).allocations, Of(longExpansion.ours).allocations),
         "a notice that the one scan composes made a working text");
    Goal(composedOverFallback <= 5,
         "a refusal with the default template at most 5x one that finds no quest",
         Format("%.2fx (%s against %s)", composedOverFallback,
                bench::FormatTime(Of(refusals.defaultTemplate).median).c_str(),
                bench::FormatTime(Of(refusals.fallback).median).c_str()),
         "composing the notice has slowed down, or the machine was busy (see CV)");
    const double defaultOverFromStart = speedup(defaultExpansion, defaultExpansion.fromStart);
    Goal(defaultOverFromStart >= 1.5,
         "expansion at least 1.5x find from start + replace, default template",
         Format("%.2fx", defaultOverFromStart),
         "ExpandTemplate has slowed down, or the machine was busy during its repetitions (see CV)");
    const double longOverFromStart = speedup(longExpansion, longExpansion.fromStart);
    Goal(longOverFromStart >= 3,
         "expansion at least 3x find from start + replace, 599 bytes/50 placeholders",
         Format("%.2fx", longOverFromStart),
         "ExpandTemplate has slowed down, or the machine was busy during its repetitions (see CV)");
    const double regexSpeedup = std::min(speedup(defaultExpansion, defaultExpansion.regex),
                                         speedup(longExpansion, longExpansion.regex));
    Goal(regexSpeedup >= 20, "expansion at least 20x std::regex_replace, both templates",
         Format("%.1fx and %.1fx", speedup(defaultExpansion, defaultExpansion.regex),
                speedup(longExpansion, longExpansion.regex)),
         "ExpandTemplate has slowed down, or the machine was busy during its repetitions (see CV)");
    double worstRatio = 0;
    std::string worst;
    for (std::size_t i = 1; i < scaling.sizes.size(); ++i) {
        if (scaling.sizes[i] > 256 * 1024) {
            continue;
        }
        for (const auto& [series, ratio] :
             {std::pair{"same length", inPlaceRatios[i]}, std::pair{"longer", longerRatios[i]}}) {
            if (ratio > worstRatio) {
                worstRatio = ratio;
                worst = Format("%s at %zu KB", series, scaling.sizes[i] / 1024);
            }
        }
    }
    Goal(worstRatio <= 1.1, "ReplaceAll at most 1.1x the time per byte of 1 KB, up to 256 KB",
         Format("%.2fx at worst (%s)", worstRatio, worst.c_str()),
         "ReplaceAll's time per byte grows with the text, or the machine was busy (see CV)");
    Goal(dllSize <= 32 * 1024, "DLL at most 32 KB (32,768 bytes)", Format("%ju bytes", dllSize),
         "the DLL has grown; the parts above show what each part brings");
    std::printf("%d of 10 goals missed\n", Missed);
    return 0;
}
