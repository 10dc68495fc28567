// The plugin's benchmark: what a refusal costs end to end through RefusalStubA, against the game's
// own refusal in the same harness; the owning quest lookup; the placeholder expansion against the
// same expansion written the usual ways; the scaling of ReplaceAll; the settings file and the
// whole start-up with the real DLL; the DLL's size and what each part of it costs; then the ratios
// of this run and a check of each performance goal. The refusal, lookup and settings code is
// linked into this program, so that its heap allocations reach the counter (the DLL allocates
// through the C runtime, out of the counter's sight); the start-up loads the real DLL.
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

#include "Allocations.h"
#include "AuthorForms.h"
#include "Bench.h"
#include "BenchWorld.h"
#include "ComposeNotice.h"
#include "DllParts.h"
#include "EntryPatch.h"
#include "GameImage.h"
#include "MessageDraw.h"
#include "NoticeText.h"
#include "OneThreadGame.h"
#include "OwningQuest.h"
#include "PatchSites.h"
#include "PluginHost.h"
#include "QuietGame.h"
#include "RefusalHandler.h"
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

// A benchmark of op in a loop, with what it needs set up before each repetition and taken down
// after it.
template <typename Op>
Id Timed(const std::string& name, Op op, std::function<void()> enter = {},
         std::function<void()> leave = {}) {
    bench::Benchmark benchmark;
    benchmark.name = name;
    benchmark.loop = bench::Loop(std::move(op));
    benchmark.enter = std::move(enter);
    benchmark.leave = std::move(leave);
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

std::string Format(const char* format, ...) {
    char text[512];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

// The built-in settings, read only.
const PluginSettings Defaults;

// Room for any notice expanded here, whole.
constexpr std::size_t ExpansionRoom = 4096;

// ---- A refusal, end to end --------------------------------------------------------------------

// Every refusal row enters the game through the benchmark's harness for one thread, without the
// test bed's per-thread state; the game's own refusal, unpatched, through the same harness is
// what of a row is not the plugin's.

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
    bench::EnterThroughOneThreadHarness();
}

void Disarm(const RefusalCase& refusal) {
    bench::LeaveOneThreadHarness();
    if (refusal.keyDown) {
        sim::UnpatchEntry(Keys);
    }
}

// The text the game goes on with: what its notice routine showed, or, at the override point,
// what the stub left in EAX.
std::string TextReached(const bench::SiteAExit& exit) {
    if (exit.at == sim::SiteABehindNotice) {
        return sim::Quiet().lastText ? sim::Quiet().lastText : "";
    }
    return exit.eax;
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
    benchmark.loop = bench::Loop([entry = refusal.entry] { bench::RefuseAtSiteA(entry); });

    Arm(refusal);
    const bench::SiteAExit exit = bench::RefuseAtSiteA(refusal.entry);
    if (exit.at != at || !texts.count(TextReached(exit))) {
        Fail("%s: resumed at %08X with '%s'", name.c_str(), exit.at, TextReached(exit).c_str());
    }
    Disarm(refusal);
    return Register(std::move(benchmark));
}

// The game's own code at site A, unpatched, and its quiet notice routine: what every refusal row
// holds that is not the plugin's. Entered through the one-thread harness, and through the test
// bed's, whose per-thread state is what that harness leaves out.
struct TestBedIds {
    Id oneThread, perThread;
};

void UnpatchedGame() {
    sim::RestoreSiteCode();
    sim::Quiet() = {};
}

TestBedIds RegisterTestBed(const InventoryEntry* entry) {
    UnpatchedGame();
    bench::EnterThroughOneThreadHarness();
    const bench::SiteAExit exit = bench::RefuseAtSiteA(entry);
    bench::LeaveOneThreadHarness();
    if (exit.at != sim::SiteABehindNotice || TextReached(exit) != sim::GameNoticeText ||
        sim::RefuseAt(sim::SiteA, entry).at != sim::SiteABehindNotice) {
        Fail("the unpatched game did not show its own notice");
    }
    TestBedIds ids;
    ids.oneThread = Timed(
        "Game's own refusal, unpatched: one-thread harness",
        [entry] { bench::RefuseAtSiteA(entry); },
        [] {
            UnpatchedGame();
            bench::EnterThroughOneThreadHarness();
        },
        bench::LeaveOneThreadHarness);
    ids.perThread = Timed(
        "Game's own refusal, unpatched: test bed's harness (per-thread state)",
        [entry] { sim::RefuseAt(sim::SiteA, entry); }, UnpatchedGame);
    return ids;
}

struct RefusalIds {
    Id defaultTemplate, longTemplate, pool, sixPasses, fallback, nullEntry, overrideDown, keyUp;
};

// A template that the one read cannot expand: the "{" in front of the quest's name could become
// a placeholder with what is inserted behind it, so the six passes run, with their working texts.
std::string SixPassTemplate() {
    return std::string(ItemNamePlaceholder) + " locked by: {" + std::string(QuestNamePlaceholder) +
           "}";
}

// The pool's draws before the timing must show many of its entries: every draw chooses anew.
void CheckPoolDraws(const RefusalCase& pool, const InventoryEntry* entry) {
    SeedMessageDraw(20261222);
    Arm(pool);
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) {
        bench::RefuseAtSiteA(entry);
        seen.insert(sim::Quiet().lastText);
    }
    Disarm(pool);
    if (seen.size() < 90) {
        Fail("500 draws from the pool showed only %zu of its entries", seen.size());
    }
}

// The rows that compose a notice.
void RegisterComposedRefusals(const BenchWorld& world, RefusalIds& ids) {
    const AuthorValues values = WorldValues();
    const std::string notice = ExpandFindAndResume(std::string(Defaults.Message), values);
    const std::size_t noticeLimit = NoticeBufferSize - 1;
    ids.defaultTemplate = Refusal("Refusal via RefusalStubA: default template", {world.held},
                                  sim::SiteABehindNotice, {notice});
    ids.longTemplate =
        Refusal(Format("Refusal: %zu-byte template, 50 placeholders", MaxSettingLength),
                {world.held, LongTemplate()}, sim::SiteABehindNotice,
                {ExpandFindAndResume(LongTemplate(), values).substr(0, noticeLimit)});
    ids.sixPasses = Refusal("Refusal: template for the six passes (\"{{quest name}}\")",
                            {world.held, SixPassTemplate()}, sim::SiteABehindNotice,
                            {ExpandWithRegex(SixPassTemplate(), BuildRegexPasses(values))});

    RefusalCase pool = {world.held};
    pool.pool = PoolTemplates();
    std::set<std::string> poolTexts;
    for (const std::string& entry : pool.pool) {
        poolTexts.insert(ExpandFindAndResume(entry, values));
    }
    CheckPoolDraws(pool, world.held);
    ids.pool =
        Refusal("Refusal: pool draw from 99 entries", pool, sim::SiteABehindNotice, poolTexts);
}

RefusalIds RegisterRefusals(const BenchWorld& world) {
    sim::QuietenGameRoutines();
    const std::set<std::string> fallback = {std::string(Defaults.FallbackMessage)};
    RefusalIds ids;
    RegisterComposedRefusals(world, ids);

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
                        sim::SiteABehindNotice,
                        {ExpandFindAndResume(std::string(Defaults.Message), WorldValues())});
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
    const std::string expected = ExpandFindAndResume(std::string(Defaults.Message), WorldValues());
    char notice[NoticeBufferSize];
    if (!ComposeNotice(world.item, world.owner, notice, sizeof notice - 1) || notice != expected) {
        Fail("ComposeNotice did not give '%s'", expected.c_str());
    }
    return Timed(
        "ComposeNotice: default template",
        [&world] {
            char notice[NoticeBufferSize];
            bench::DoNotOptimize(ComposeNotice(world.item, world.owner, notice, sizeof notice - 1));
            bench::DoNotOptimize(notice);
        },
        UseDefaults);
}

// ---- The expansion, ours against the usual forms -----------------------------------------------

struct ExpansionIds {
    Id ours, sixPasses, regex, resume, fromStart;
};

using Expansion = std::optional<std::size_t> (*)(std::string_view, const NoticeValues&, char*,
                                                 std::size_t);

// The template expanded whole, and how many allocations that took.
std::string Expanded(Expansion expand, const std::string& templateText, const NoticeValues& values,
                     std::size_t* allocated) {
    char out[ExpansionRoom];
    const std::size_t before = allocations::Count();
    const std::optional<std::size_t> written = expand(templateText, values, out, sizeof out);
    *allocated = allocations::Count() - before;
    if (!written || *written == sizeof out) {
        Fail("an expansion gave no text, or one that fills its room");
    }
    return std::string(out, *written);
}

// The template expands to the same text every way, and in one read: without working texts.
void CheckExpansions(const std::string& label, const std::string& text,
                     const AuthorValues& values) {
    const NoticeValues view = ViewOf(values);
    std::size_t allocated, allocatedBySixPasses;
    const std::string ours = Expanded(ExpandTemplate, text, view, &allocated);
    if (allocated != 0) {
        Fail("%s: ExpandTemplate took memory, as only the six passes need it", label.c_str());
    }
    if (Expanded(ExpandInSixPasses, text, view, &allocatedBySixPasses) != ours) {
        Fail("%s: the six passes gave another text than ExpandTemplate", label.c_str());
    }
    if (ExpandWithRegex(text, BuildRegexPasses(values)) != ours) {
        Fail("%s: std::regex_replace gave another text than ExpandTemplate", label.c_str());
    }
    if (ExpandFindAndResume(text, values) != ours || ExpandFromStart(text, values) != ours) {
        Fail("%s: find and replace gave another text than ExpandTemplate", label.c_str());
    }
}

template <Expansion expand> void ExpandInto(const std::string& text, const NoticeValues& values) {
    char out[ExpansionRoom];
    bench::DoNotOptimize(expand(text, values, out, sizeof out));
    bench::DoNotOptimize(out);
}

ExpansionIds Expansions(const std::string& label, const std::string& templateText) {
    // Kept for the life of the program, for the loops to work on.
    const auto values = std::make_shared<const AuthorValues>(WorldValues());
    const auto view = std::make_shared<const NoticeValues>(ViewOf(*values));
    const auto passes = std::make_shared<const std::vector<RegexPass>>(BuildRegexPasses(*values));
    const auto text = std::make_shared<const std::string>(templateText);
    CheckExpansions(label, *text, *values);

    ExpansionIds ids;
    ids.ours = Timed(label + ": ExpandTemplate (one read)",
                     [text, view] { ExpandInto<ExpandTemplate>(*text, *view); });
    ids.sixPasses = Timed(label + ": the six passes (ReplaceAll)",
                          [text, view] { ExpandInto<ExpandInSixPasses>(*text, *view); });
    ids.regex = Timed(label + ": std::regex_replace",
                      [text, passes] { bench::DoNotOptimize(ExpandWithRegex(*text, *passes)); });
    ids.resume = Timed(label + ": find and resume + replace", [text, values] {
        bench::DoNotOptimize(ExpandFindAndResume(*text, *values));
    });
    ids.fromStart = Timed(label + ": find from start after each replace", [text, values] {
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
            !ReplaceAll(longerPass, longer, pattern) ||
            std::string_view(longerPass) != std::string_view(*text)) {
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
    if (MessagePool.size() != poolEntries ||
        (poolEntries && MessagePool[0].size() != MaxSettingLength)) {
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

// ---- The run --------------------------------------------------------------------------------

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

// The DLL as built, with the parts that its linker map shows.
struct DllFacts {
    std::string path;
    std::uintmax_t size;
    std::vector<DllPart> parts;
};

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

// Every benchmark of the run, by its place in the list.
struct Registered {
    RefusalIds refusals;
    TestBedIds testBed;
    Id lookup, largeLookup, composed;
    ExpansionIds defaultExpansion, longExpansion;
    ScalingIds scaling;
    Id settingsNone, settingsFull, startNone, startShipped, startFull;
};

void RegisterSettingsAndStartUps(const std::string& dll, Registered& ids) {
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
}

Registered RegisterAll(const BenchWorld& world, const std::string& dll) {
    Registered ids;
    ids.refusals = RegisterRefusals(world);
    ids.testBed = RegisterTestBed(world.held);
    ids.lookup = Lookup("FindOwningQuest: realistic entry", world.held, world.owner);
    ids.largeLookup =
        Lookup("FindOwningQuest: 100 lists, 1,000 alias instances", world.large, world.owner);
    ids.composed = Composition(world);
    ids.defaultExpansion = Expansions("Expand default template", std::string(Defaults.Message));
    ids.longExpansion =
        Expansions(Format("Expand %zu bytes, 50 placeholders", MaxSettingLength), LongTemplate());
    ids.scaling = RegisterReplaceAll();
    RegisterSettingsAndStartUps(dll, ids);
    return ids;
}

// ---- The summary -------------------------------------------------------------------------------

// A refusal row less the game's own refusal through the same harness: what the plugin adds.
double PluginShare(const Registered& ids, Id refusal) {
    return Of(refusal).median - Of(ids.testBed.oneThread).median;
}

double ComposedOverFallback(const Registered& ids) {
    return PluginShare(ids, ids.refusals.defaultTemplate) / PluginShare(ids, ids.refusals.fallback);
}

// How many times faster ExpandTemplate is than another form.
double Speedup(const ExpansionIds& ids, Id other) {
    return Of(other).median / Of(ids.ours).median;
}

void PrintExpansionRatios(const Registered& ids) {
    const std::string longLabel = Format("%zu bytes/50 placeholders", MaxSettingLength);
    for (const auto& [label, expansion] :
         {std::pair{std::string("default template"), ids.defaultExpansion},
          std::pair{longLabel, ids.longExpansion}}) {
        std::printf("  ExpandTemplate, %s: %.2fx over find and resume, %.2fx over find from start "
                    "after each replace, %.2fx over its own six passes, %.1fx over "
                    "std::regex_replace\n",
                    label.c_str(), Speedup(expansion, expansion.resume),
                    Speedup(expansion, expansion.fromStart),
                    Speedup(expansion, expansion.sixPasses), Speedup(expansion, expansion.regex));
    }
}

void PrintRefusalRatios(const Registered& ids) {
    const RefusalIds& r = ids.refusals;
    std::printf("  The plugin's share of a refusal, the row less the game's own refusal (%s):\n",
                bench::FormatTime(Of(ids.testBed.oneThread).median).c_str());
    for (Id id : {r.defaultTemplate, r.longTemplate, r.pool, r.sixPasses, r.fallback, r.nullEntry,
                  r.overrideDown, r.keyUp}) {
        std::printf("    %-56s %10s\n", Of(id).name.c_str(),
                    bench::FormatTime(PluginShare(ids, id)).c_str());
    }
    std::printf("  Refusal, default template against a refusal that finds no quest: %.2fx (the "
                "plugin's shares), %.2fx (the rows)\n",
                ComposedOverFallback(ids), Of(r.defaultTemplate).median / Of(r.fallback).median);
    std::printf(
        "  The test bed's per-thread state: %s per refusal (the game's own refusal through "
        "its harness, less through the one-thread harness)\n",
        bench::FormatTime(Of(ids.testBed.perThread).median - Of(ids.testBed.oneThread).median)
            .c_str());
}

// The time per byte of each size against that of 1 KB, for one series.
std::vector<double> Linearity(const ScalingIds& scaling, const std::vector<Id>& series) {
    std::vector<double> ratios;
    const double first = Of(series[0]).median / static_cast<double>(scaling.sizes[0]);
    for (std::size_t i = 0; i < series.size(); ++i) {
        ratios.push_back(Of(series[i]).median / static_cast<double>(scaling.sizes[i]) / first);
    }
    return ratios;
}

void PrintScalingRatios(const ScalingIds& scaling) {
    const std::vector<double> inPlace = Linearity(scaling, scaling.inPlace);
    const std::vector<double> longer = Linearity(scaling, scaling.longer);
    for (std::size_t i = 0; i < scaling.sizes.size(); ++i) {
        const double bytes = static_cast<double>(scaling.sizes[i]);
        std::printf("  ReplaceAll %5zu KB, there and back: same length %.3f ns/byte, %.2fx linear; "
                    "longer %.3f ns/byte, %.2fx linear (time per byte against 1 KB)\n",
                    scaling.sizes[i] / 1024, Of(scaling.inPlace[i]).median / bytes, inPlace[i],
                    Of(scaling.longer[i]).median / bytes, longer[i]);
    }
    const double firstTouch = Of(scaling.freshBlock).median - Of(scaling.keptBlock).median;
    const double untouchedRatio = (Of(scaling.longer.back()).median - firstTouch) /
                                  static_cast<double>(scaling.sizes.back()) /
                                  (Of(scaling.longer[0]).median / 1024.0);
    std::printf("  ReplaceAll  1024 KB, longer, less the first touch of its new result block (%s): "
                "%.2fx linear\n",
                bench::FormatTime(firstTouch).c_str(), untouchedRatio);
}

void PrintRatios(const Registered& ids) {
    std::printf("\nRatios in this run (of medians)\n");
    PrintExpansionRatios(ids);
    PrintRefusalRatios(ids);
    PrintScalingRatios(ids.scaling);
    std::printf("  FindOwningQuest, 100 lists/1,000 instances against the realistic entry: "
                "%.1fx\n",
                Of(ids.largeLookup).median / Of(ids.lookup).median);
    std::printf("  LoadSettings, full file against none: %.1fx\n",
                Of(ids.settingsFull).median / Of(ids.settingsNone).median);
    std::printf("  Start-up, shipped settings file against none: %.1fx\n",
                Of(ids.startShipped).median / Of(ids.startNone).median);
    std::printf("  Start-up, full 99-entry pool against no settings file: %.1fx\n",
                Of(ids.startFull).median / Of(ids.startNone).median);
}

void PrintDll(const DllFacts& dll) {
    std::printf("\nDLL: %s, %ju bytes; its parts, from the linker map beside it:\n\n",
                dll.path.c_str(), dll.size);
    std::printf("| %-40s | %6s |\n|%s|-------:|\n", "Part", "Bytes", std::string(42, '-').c_str());
    for (const DllPart& part : dll.parts) {
        std::printf("| %-40s | %6ju |\n", part.name.c_str(), part.bytes);
    }
}

std::string FrameShare(const bench::Result& result) {
    constexpr double FrameNanoseconds = 1e9 / 60.0;
    return Format("%-56s %10s = %.4f%% of a frame", result.name.c_str(),
                  bench::FormatTime(result.median).c_str(),
                  100.0 * result.median / FrameNanoseconds);
}

void PrintFrameShares(const RefusalIds& r) {
    std::printf("\nA refusal against a 60 Hz frame (16.7 ms)\n");
    for (Id id : {r.defaultTemplate, r.longTemplate, r.pool, r.sixPasses, r.fallback,
                  r.overrideDown, r.keyUp}) {
        std::printf("  %s\n", FrameShare(Of(id)).c_str());
    }
}

// ---- The goals ---------------------------------------------------------------------------------

int Goals = 0, Missed = 0;

void Goal(bool met, const std::string& goal, const std::string& figure, const char* reason) {
    ++Goals;
    std::printf("%-6s %s: %s\n", met ? "met" : "MISSED", goal.c_str(), figure.c_str());
    if (!met) {
        ++Missed;
        std::printf("       why: %s\n", reason);
    }
}

void CheckAllocationGoals(const Registered& ids) {
    const RefusalIds& r = ids.refusals;
    Goal(Of(ids.lookup).allocations == 0 && Of(ids.largeLookup).allocations == 0,
         "0 allocations in the lookup",
         Format("%.2f and %.2f per lookup", Of(ids.lookup).allocations,
                Of(ids.largeLookup).allocations),
         "FindOwningQuest allocated; it is to read the game's records in place and nothing else");
    Goal(Of(r.fallback).allocations == 0 && Of(r.nullEntry).allocations == 0,
         "0 allocations on the fallback path",
         Format("%.2f (no quest), %.2f (null entry) per refusal", Of(r.fallback).allocations,
                Of(r.nullEntry).allocations),
         "the fallback path made a text instead of handing back the setting's own characters");
    Goal(Of(r.overrideDown).allocations == 0, "0 allocations on the override path",
         Format("%.2f per refusal", Of(r.overrideDown).allocations),
         "the override path made a text instead of handing back the setting's own characters");
    const Id oneRead[] = {r.defaultTemplate,         r.longTemplate,        r.pool, ids.composed,
                          ids.defaultExpansion.ours, ids.longExpansion.ours};
    double allocated = 0;
    for (Id id : oneRead) {
        allocated += Of(id).allocations;
    }
    Goal(allocated == 0, "0 allocations wherever the notice is composed in one read",
         Format("%.2f (default template), %.2f (%zu bytes), %.2f (pool) per refusal; %.2f per "
                "ComposeNotice; %.2f and %.2f per ExpandTemplate",
                Of(r.defaultTemplate).allocations, Of(r.longTemplate).allocations, MaxSettingLength,
                Of(r.pool).allocations, Of(ids.composed).allocations,
                Of(ids.defaultExpansion.ours).allocations, Of(ids.longExpansion.ours).allocations),
         "a notice that the one read composes made a working text");
}

void CheckSpeedGoals(const Registered& ids) {
    const char* slower =
        "ExpandTemplate has slowed down, or the machine was busy during its repetitions (see CV)";
    const RefusalIds& r = ids.refusals;
    Goal(ComposedOverFallback(ids) <= 4,
         "a refusal with the default template at most 4x one that finds no quest, the plugin's "
         "shares",
         Format("%.2fx (%s against %s)", ComposedOverFallback(ids),
                bench::FormatTime(PluginShare(ids, r.defaultTemplate)).c_str(),
                bench::FormatTime(PluginShare(ids, r.fallback)).c_str()),
         "composing the notice has slowed down, or the machine was busy (see CV)");
    const double defaultOverResume = Speedup(ids.defaultExpansion, ids.defaultExpansion.resume);
    Goal(defaultOverResume >= 1.5,
         "expansion at least 1.5x find and resume + replace, default template",
         Format("%.2fx", defaultOverResume), slower);
    const double longOverResume = Speedup(ids.longExpansion, ids.longExpansion.resume);
    Goal(longOverResume >= 2.5,
         Format("expansion at least 2.5x find and resume + replace, %zu bytes/50 placeholders",
                MaxSettingLength),
         Format("%.2fx", longOverResume), slower);
    const double defaultOverRegex = Speedup(ids.defaultExpansion, ids.defaultExpansion.regex);
    const double longOverRegex = Speedup(ids.longExpansion, ids.longExpansion.regex);
    Goal(std::min(defaultOverRegex, longOverRegex) >= 20,
         "expansion at least 20x std::regex_replace, both templates",
         Format("%.1fx and %.1fx", defaultOverRegex, longOverRegex), slower);
}

void CheckScalingGoal(const ScalingIds& scaling) {
    const std::vector<double> inPlace = Linearity(scaling, scaling.inPlace);
    const std::vector<double> longer = Linearity(scaling, scaling.longer);
    double worstRatio = 0;
    std::string worst;
    for (std::size_t i = 1; i < scaling.sizes.size() && scaling.sizes[i] <= 256 * 1024; ++i) {
        for (const auto& [series, ratio] :
             {std::pair{"same length", inPlace[i]}, std::pair{"longer", longer[i]}}) {
            if (ratio > worstRatio) {
                worstRatio = ratio;
                worst = Format("%s at %zu KB", series, scaling.sizes[i] / 1024);
            }
        }
    }
    Goal(worstRatio <= 1.1, "ReplaceAll at most 1.1x the time per byte of 1 KB, up to 256 KB",
         Format("%.2fx at worst (%s)", worstRatio, worst.c_str()),
         "ReplaceAll's time per byte grows with the text, or the machine was busy (see CV)");
}

void CheckGoals(const Registered& ids, const DllFacts& dll) {
    std::printf("\nGoals\n");
    CheckAllocationGoals(ids);
    CheckSpeedGoals(ids);
    CheckScalingGoal(ids.scaling);
    Goal(dll.size <= 32 * 1024, "DLL at most 32 KB (32,768 bytes)", Format("%ju bytes", dll.size),
         "the DLL has grown; the parts above show what each part brings");
    std::printf("%d of %d goals missed\n", Missed, Goals);
}

} // namespace

int main(int argc, char** argv) {
    ParseOptions(argc, argv);
    sim::InitGameImage();
    const BenchWorld world = BuildWorld();
    const DllFacts dll = ReadDll();
    std::filesystem::remove_all(Scratch());
    std::filesystem::create_directories(Scratch());
    const Registered ids = RegisterAll(world, dll.path);

    Results = bench::Run(Benchmarks, Options);

    std::printf("Time per operation: %d repetitions, run in rounds of one repetition of each "
                "benchmark in shuffled order; the iterations of one repetition are calibrated to "
                "%.0f ms at least. Start-ups: one per repetition.\n\n",
                Options.repetitions, Options.minSeconds * 1e3);
    bench::PrintTable(Results);
    PrintRatios(ids);
    PrintDll(dll);
    PrintFrameShares(ids.refusals);
    CheckGoals(ids, dll);
    return 0;
}
