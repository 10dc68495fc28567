// The refusal rows: the game refusing at site A, through the plugin's stub, for each way a refusal
// can end, each checked once before it is timed; and the rows of what the test bed adds to them.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include "AuthorForms.h"
#include "EntryPatch.h"
#include "GameImage.h"
#include "LeanFloor.h"
#include "MessageDraw.h"
#include "NoticeText.h"
#include "OneThreadGame.h"
#include "PatchSites.h"
#include "QuietGame.h"
#include "RefusalHandler.h"
#include "RelativeInstruction.h"
#include "Rows.h"

namespace bench {
namespace {

// Every refusal row enters the game through the benchmark's harness for one thread, without the
// test bed's per-thread state. What else of a row is the test bed's is timed in rows of its own:
// the game's own refusal, unpatched, through the same harness, and the stand-in for the game's
// dynamic cast, which each refusal row calls as many times as its one checked refusal did.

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
    void (*stub)() = nullptr; // when set, what site A jumps to instead of the plugin's stub
};

// The casts of each row's one checked refusal.
std::map<Id, unsigned> CastsOf;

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
    if (refusal.stub) {
        sim::WriteCode(sim::SiteA, sim::RelativeInstruction(
                                       sim::SiteA, reinterpret_cast<std::uintptr_t>(refusal.stub)));
    } else if (!InstallPatches(Settings.ShowMessageBox)) {
        Fail("the jumps could not be written");
    }
    if (refusal.keyDown) {
        Keys = sim::PatchEntry("user32.dll", "GetAsyncKeyState",
                               reinterpret_cast<const void*>(KeyAlwaysDown));
    }
    sim::Quiet() = {};
    EnterThroughOneThreadHarness();
}

void Disarm(const RefusalCase& refusal) {
    LeaveOneThreadHarness();
    if (refusal.keyDown) {
        sim::UnpatchEntry(Keys);
    }
}

// The text the game goes on with: what its notice routine showed, or, at the override point,
// what the stub left in EAX.
std::string TextReached(const SiteAExit& exit) {
    if (exit.at == sim::SiteABehindNotice) {
        return sim::Quiet().lastText ? sim::Quiet().lastText : "";
    }
    return exit.eax;
}

// One refusal is checked first, so that the path timed is the one named: where the game is
// resumed, and with which text (any of `texts`). Its casts are counted.
Id Refusal(const std::string& name, const RefusalCase& refusal, std::uintptr_t at,
           const std::set<std::string>& texts) {
    const auto kept = std::make_shared<const RefusalCase>(refusal);
    Benchmark benchmark;
    benchmark.name = name;
    benchmark.enter = [kept] { Arm(*kept); };
    benchmark.leave = [kept] { Disarm(*kept); };
    benchmark.loop = Loop([entry = refusal.entry] { RefuseAtSiteA(entry); });

    Arm(refusal);
    const SiteAExit exit = RefuseAtSiteA(refusal.entry);
    if (exit.at != at || !texts.count(TextReached(exit))) {
        Fail("%s: resumed at %08X with '%s'", name.c_str(), exit.at, TextReached(exit).c_str());
    }
    const unsigned casts = sim::Quiet().casts;
    Disarm(refusal);
    const Id id = Register(std::move(benchmark));
    CastsOf[id] = casts;
    return id;
}

void UnpatchedGame() {
    sim::RestoreSiteCode();
    sim::Quiet() = {};
}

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
        RefuseAtSiteA(entry);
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
    RefusalCase lean = {world.held};
    lean.stub = LeanRefusalStubA;
    ids.lean = Refusal("Refusal via the lean handler (the floor): default template", lean,
                       sim::SiteABehindNotice, {notice});
    if (CastsOf[ids.lean] != CastsOf[ids.defaultTemplate]) {
        Fail("the lean handler made %u casts, the plugin %u", CastsOf[ids.lean],
             CastsOf[ids.defaultTemplate]);
    }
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

using CastRoutine = void*(__cdecl*)(const void*, std::int32_t, std::uintptr_t, std::uintptr_t,
                                    std::int32_t);

// The casts of the plugin's refusal with the default template, as the test bed's recording
// routine sees them: as many as the quiet one counted in the row's checked refusal.
std::vector<sim::CastCall> CastsOfADefaultRefusal(const InventoryEntry* entry, unsigned counted) {
    UseDefaults();
    sim::RestoreSiteCode();
    sim::RestoreGameRoutines();
    if (!InstallPatches(false)) {
        Fail("the jumps could not be written");
    }
    sim::ClearCalls();
    sim::RefuseAt(sim::SiteA, entry);
    std::vector<sim::CastCall> casts = sim::Calls().casts;
    sim::QuietenGameRoutines();
    sim::RestoreSiteCode();
    if (casts.size() != counted) {
        Fail("a default refusal made %zu casts, and %u before", casts.size(), counted);
    }
    return casts;
}

} // namespace

TestBedIds RegisterTestBed(const BenchWorld& world, const RefusalIds& refusals) {
    const InventoryEntry* entry = world.held;
    UnpatchedGame();
    EnterThroughOneThreadHarness();
    const SiteAExit exit = RefuseAtSiteA(entry);
    LeaveOneThreadHarness();
    if (exit.at != sim::SiteABehindNotice || TextReached(exit) != sim::GameNoticeText ||
        sim::RefuseAt(sim::SiteA, entry).at != sim::SiteABehindNotice) {
        Fail("the unpatched game did not show its own notice");
    }
    TestBedIds ids;
    ids.oneThread = Timed(
        "Game's own refusal, unpatched: one-thread harness", [entry] { RefuseAtSiteA(entry); },
        [] {
            UnpatchedGame();
            EnterThroughOneThreadHarness();
        },
        LeaveOneThreadHarness);
    ids.perThread = Timed(
        "Game's own refusal, unpatched: test bed's harness (per-thread state)",
        [entry] { sim::RefuseAt(sim::SiteA, entry); }, UnpatchedGame);

    const std::vector<sim::CastCall> casts =
        CastsOfADefaultRefusal(entry, refusals.casts.at(refusals.defaultTemplate));
    ids.castsPerOperation = static_cast<unsigned>(casts.size());
    ids.casts = Timed(Format("Test bed's stand-in dynamic cast: the %zu casts of a default refusal",
                             casts.size()),
                      [casts] {
                          const auto cast = reinterpret_cast<CastRoutine>(sim::DynamicCastRoutine);
                          for (const sim::CastCall& call : casts) {
                              DoNotOptimize(cast(call.object, call.vfDelta, call.sourceType,
                                                 call.targetType, call.isReference));
                          }
                      });
    return ids;
}

RefusalIds RegisterRefusals(const BenchWorld& world) {
    sim::QuietenGameRoutines();
    const std::set<std::string> fallback = {std::string(Defaults.FallbackMessage)};
    RefusalIds ids;
    RegisterComposedRefusals(world, ids);

    ids.fallback = Refusal("Refusal: fallback, no quest holds the item", {world.unheld},
                           sim::SiteABehindNotice, fallback);
    RefusalCase leanFallback = {world.unheld};
    leanFallback.stub = LeanRefusalStubA;
    ids.leanFallback = Refusal("Refusal via the lean handler (the floor): no quest holds the item",
                               leanFallback, sim::SiteABehindNotice, fallback);
    if (CastsOf[ids.leanFallback] != CastsOf[ids.fallback]) {
        Fail("the lean handler made %u casts finding no quest, the plugin %u",
             CastsOf[ids.leanFallback], CastsOf[ids.fallback]);
    }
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
    ids.casts = CastsOf;
    return ids;
}

} // namespace bench
