// The real DLL under load: a million refusals in a row through the patched sites, with a pool of
// templates and every path a refusal can take, and 2, 4 and 8 game threads refusing at once, each
// with an item of its own and a key of its own, with the detail lines of the log on and off. Every
// refusal's outcome is checked; the process's memory is measured after the first thousand and at
// the end, and the figures are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include "Files.h"
#include "GameImage.h"
#include "GameWorld.h"
#include "PluginRun.h"
#include "RefusalSites.h"
#include "RelativeInstruction.h"
#include "RunChecks.h"
#include "Texts.h"
#include "WindowsDoubles.h"

namespace {

using namespace testing_plugin;
using testing_run::NoticeBufferBytes;
using testing_run::NoticeRingBuffers;
using testing_run::RefusalSite;
using testing_run::WayBack;
using testing_texts::PoolKey;
using testing_texts::Repeated;
using Clock = std::chrono::steady_clock;

constexpr int OverrideKey = 0x51;
constexpr const char* Fallback = "Not yours to drop";

// The pool: templates with no, one and every placeholder, one that grows past the buffer, one
// that can come out empty, and placeholders that must stay as written.
const char* const Pool[] = {
    "{item name} locked by: {quest name}",
    "Held:{br}{item name} ({item formid}){br}{quest name} [{quest editorid} {quest formid}]",
    "Not now.",
    "{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/"
    "{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/"
    "{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/"
    "{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/"
    "{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/"
    "{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/"
    "{quest name}/{quest name}/{quest name}/",
    "{quest editorid}",
    "{{item name}} {Item Name} {item name}{item name}",
};
constexpr std::size_t PoolSize = std::size(Pool);

// What each template says, in the pool's order, for an item and the quest that holds it. A long
// quest name's long template is cut to the buffer's 599 characters.
std::vector<std::string> ExpectedTexts(const std::string& item, const char* itemFormId,
                                       const std::string& quest, const std::string& editorId,
                                       const char* questFormId) {
    return {
        item + " locked by: " + quest,
        "Held:\n" + item + " (" + itemFormId + ")\n" + quest + " [" + editorId + " " + questFormId +
            "]",
        "Not now.",
        Repeated(quest + "/", 45).substr(0, 599),
        editorId,
        "{" + item + "} {Item Name} " + item + item,
    };
}

std::string LoadSettings(bool messageBox, bool detailedLog) {
    std::string text = "[Main]\r\n"
                       "Message=unused while the pool is drawn from\r\n"
                       "FallbackMessage=Not yours to drop\r\n"
                       "QuestItemOverrideKey=0x51\r\n"
                       "PickRandomMessage=1\r\n";
    text += detailedLog ? "DetailedLog=1\r\n" : "DetailedLog=0\r\n";
    text += messageBox ? "ShowMessageBox=1\r\n" : "ShowMessageBox=0\r\n";
    text += "[Random Messages]\r\n";
    for (std::size_t i = 0; i < PoolSize; ++i) {
        text += PoolKey(static_cast<int>(i) + 1) + "=" + Pool[i] + "\r\n";
    }
    return text;
}

// What the game's routines were handed during the refusal running on this thread. The game's
// routines are replaced by these, which keep nothing else, so that a refusal costs the test
// bed no memory and threads do not share a record. The text is copied as the game reads it, up to
// its zero or, when there is none, the buffer's 600 bytes: the plugin may have handed the same
// buffer to another thread meanwhile.
struct Shown {
    int calls;
    const char* notice;
    const char* messageBox;
    std::uint32_t messageBoxWord;
    std::size_t length; // 600: no zero within the buffer's bytes
    char text[NoticeBufferBytes + 1];
};
thread_local Shown ThisRefusal;

void Read(const char* text) {
    ThisRefusal.length = strnlen(text, NoticeBufferBytes);
    std::memcpy(ThisRefusal.text, text, ThisRefusal.length);
    ThisRefusal.text[ThisRefusal.length] = '\0';
}

void __cdecl NoticeRoutine(const char* text, std::uint32_t, std::uint32_t) {
    ++ThisRefusal.calls;
    ThisRefusal.notice = text;
    Read(text);
}

std::uint32_t __cdecl MessageBoxRoutine(const char* text, std::uint32_t, std::uint32_t,
                                        std::uint32_t, std::uint32_t, std::uint32_t word,
                                        std::uint32_t) {
    ++ThisRefusal.calls;
    ThisRefusal.messageBox = text;
    ThisRefusal.messageBoxWord = word;
    Read(text);
    return 0;
}

void* __cdecl CastRoutine(const void* object, std::int32_t vfDelta, const void* sourceType,
                          const void* targetType, std::int32_t) {
    if (!object || vfDelta != 0) {
        return nullptr;
    }
    return sim::CastByClass(object, reinterpret_cast<std::uintptr_t>(sourceType),
                            reinterpret_cast<std::uintptr_t>(targetType));
}

void PointGameRoutineAt(std::uintptr_t routine, const void* target) {
    sim::WriteCode(routine,
                   sim::RelativeInstruction(routine, reinterpret_cast<std::uintptr_t>(target)));
}

// The paths of a refusal, taken in turn at both sites.
enum class Path { ClawHeld, NamelessHeld, NotHeld, NullEntry, KeyHeld };
constexpr int PathCount = 5;

struct World {
    const InventoryEntry* claw;     // held by a quest through a quest-object alias
    const InventoryEntry* nameless; // held too, behind a node without a list and a plain alias
    const InventoryEntry* notHeld;
    std::vector<std::string> clawTexts, namelessTexts; // what the pool's templates make of them
    std::string clawDetail, namelessDetail;            // the detail lines of their notices
};

// The items and quests of one owner: 0 for the refusals in a row, a thread's number for each
// thread, whose names and form identifiers are then its own.
World BuildWorld(std::uint32_t owner) {
    const std::string number = owner ? std::to_string(owner) : "";
    const std::string claw = "Golden Claw" + (owner ? " " + number : "");
    const std::string questName = "The " + claw, editorId = "MS01ClawQuest" + number;
    char clawId[9], clawQuestId[9], namelessId[9], namelessQuestId[9];
    std::snprintf(clawId, sizeof clawId, "%08X", 0x00039647 + owner);
    std::snprintf(clawQuestId, sizeof clawQuestId, "%08X", 0x0001A2B3 + owner);
    std::snprintf(namelessId, sizeof namelessId, "%08X", 0x00000ABC + owner);
    std::snprintf(namelessQuestId, sizeof namelessQuestId, "%08X", 0xFF00000E + owner);

    const GameQuest* clawQuest =
        sim::Quest(0x0001A2B3 + owner, questName.c_str(), editorId.c_str());
    // Neither name nor editor identifier.
    const GameQuest* nameless = sim::Quest(0xFF00000E + owner, nullptr, nullptr);
    const GameForm* clawItem = sim::NamedItem(0x00039647 + owner, claw.c_str());
    const GameForm* namelessItem = sim::UnnamedItem(0x00000ABC + owner);
    World world;
    world.clawTexts = ExpectedTexts(claw, clawId, questName, editorId, clawQuestId);
    world.namelessTexts = ExpectedTexts("(item)", namelessId, "", "", namelessQuestId);
    world.clawDetail = std::string("Item: ") + clawId + " '" + claw + "'  Quest: " + clawQuestId +
                       " " + editorId + " '" + questName + "'";
    world.namelessDetail =
        std::string("Item: ") + namelessId + " '(item)'  Quest: " + namelessQuestId + "  ''";
    world.claw = sim::Entry(
        clawItem, {sim::List({sim::AliasInstances({sim::Instance(clawQuest, sim::Alias(4))})})});
    world.nameless = sim::Entry(
        namelessItem,
        {nullptr, sim::List({sim::OtherExtraData(),
                             sim::AliasInstances({sim::Instance(clawQuest, sim::Alias(0)),
                                                  sim::Instance(nameless, sim::Alias(4))})})});
    world.notHeld = sim::Entry(clawItem, {sim::List({sim::OtherExtraData()})});
    return world;
}

struct Refusal {
    Path path;
    const RefusalSite* site;
    sim::Registers registers;
};

// The n-th refusal of a run: the paths in turn, the sites in turn, registers that change with n.
Refusal NthRefusal(const World& world, std::uint32_t n) {
    Refusal refusal;
    refusal.path = static_cast<Path>(n % PathCount);
    refusal.site = &testing_run::RefusalSites[(n / PathCount) % 2];
    const InventoryEntry* entry = nullptr;
    switch (refusal.path) {
    case Path::ClawHeld:
    case Path::KeyHeld:
        entry = world.claw;
        break;
    case Path::NamelessHeld:
        entry = world.nameless;
        break;
    case Path::NotHeld:
        entry = world.notHeld;
        break;
    case Path::NullEntry:
        break;
    }
    const std::uint32_t mixed = n * 0x9E3779B9u;
    refusal.registers = {mixed ^ 0x0B0B0B0B, mixed ^ 0x05050505, mixed ^ 0x0D0D0D0D,
                         mixed ^ 0x0E0E0E0E};
    const auto pointer = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(entry));
    (refusal.site->entryInEsi ? refusal.registers.esi : refusal.registers.edi) = pointer;
    return refusal;
}

bool Composes(Path path) {
    return path == Path::ClawHeld || path == Path::NamelessHeld;
}

// What a run learns and counts.
struct Outcome {
    const char* problem = nullptr; // the first refusal that went wrong, described
    std::uint32_t problemAt = 0;
    std::size_t drawn[PoolSize] = {};
    // Refusals resumed at their site's other continuation: the refused action went ahead with the
    // key up, or was refused with the key down.
    std::uint64_t wentAheadWithKeyUp = 0, refusedWithKeyDown = 0;
    // Composed notices, and those that the game read with another thread's text in their buffer,
    // whole or in part.
    std::uint64_t composed = 0, othersText = 0, mixedText = 0;
};

// The plugin's ring of notice buffers, as the refusals show it.
struct NoticeRing {
    const char* first = nullptr; // the buffer at the lowest address
    bool Holds(const char* text) const {
        const auto offset = static_cast<std::size_t>(text - first);
        return text >= first && offset < NoticeRingBuffers * NoticeBufferBytes &&
               offset % NoticeBufferBytes == 0;
    }
};

struct Expectations {
    bool messageBox;
    NoticeRing ring;      // where the plugin hands its composed notices
    const char* fallback; // its fallback text
};

// Checks one refusal's outcome; returns what is wrong, or null. With other threads refusing at
// once (`threadWorlds`, every thread's world, is then given), the text that the game reads may be
// another thread's, when the plugin handed its buffer on meanwhile: that is counted, and the
// text's place and its end within the buffer are checked. A refusal resumed at the wrong
// continuation is counted too, so that a run tells how often; the test fails on any.
const char* Check(const Expectations& expected, const World& world,
                  const std::vector<World>* threadWorlds, const Refusal& refusal,
                  const sim::Resumed& resumed, const Shown& shown, Outcome& outcome) {
    if (!testing_run::KeptRegisters(refusal.registers, resumed)) {
        return "the game was resumed with other registers";
    }
    const bool overridden = refusal.path == Path::KeyHeld;
    const WayBack way = WayBackOf(*refusal.site, resumed);
    if (way == WayBack::Elsewhere) {
        return "the game was resumed at another site's continuation";
    }
    if (way != (overridden ? WayBack::PastTheNotice : WayBack::BehindTheNotice)) {
        ++(overridden ? outcome.refusedWithKeyDown : outcome.wentAheadWithKeyUp);
        return threadWorlds ? nullptr : "the game was resumed at the wrong continuation";
    }

    const char* text;
    if (way == WayBack::PastTheNotice) {
        if (shown.calls != 0) {
            return "a notice was shown on the way past the notice call";
        }
        text = reinterpret_cast<const char*>(resumed.eax);
    } else {
        if (shown.calls != 1 || (expected.messageBox ? !shown.messageBox : !shown.notice)) {
            return "the text did not reach the expected routine exactly once";
        }
        if (expected.messageBox && shown.messageBoxWord != GameMessageBoxWord) {
            return "the message box was not handed the game's word";
        }
        text = expected.messageBox ? shown.messageBox : shown.notice;
    }

    if (!Composes(refusal.path)) {
        return text == expected.fallback && std::strcmp(text, Fallback) == 0
                   ? nullptr
                   : "a refusal without a quest did not get the fallback text";
    }
    if (!expected.ring.Holds(text)) {
        return "a composed notice was not handed over in a buffer of the ring";
    }
    if (shown.length >= NoticeBufferBytes) {
        return "the notice is not terminated within the 600-byte buffer";
    }
    ++outcome.composed;
    const std::vector<std::string>& candidates =
        refusal.path == Path::ClawHeld ? world.clawTexts : world.namelessTexts;
    for (std::size_t t = 0; t < PoolSize; ++t) {
        if (candidates[t] == shown.text) {
            ++outcome.drawn[t];
            return nullptr;
        }
    }
    if (!threadWorlds) {
        return "the notice is none of the pool's templates filled in";
    }
    for (const World& other : *threadWorlds) {
        for (const std::vector<std::string>* texts : {&other.clawTexts, &other.namelessTexts}) {
            if (std::find(texts->begin(), texts->end(), shown.text) != texts->end()) {
                ++outcome.othersText;
                return nullptr;
            }
        }
    }
    ++outcome.mixedText;
    return nullptr;
}

void Refuse(const Expectations& expected, const World& world, std::uint32_t from, std::uint32_t to,
            const std::vector<World>* threadWorlds, Outcome& outcome) {
    for (std::uint32_t n = from; n != to && !outcome.problem; ++n) {
        const Refusal refusal = NthRefusal(world, n);
        sim::SetOwnKeyDown(OverrideKey, refusal.path == Path::KeyHeld);
        ThisRefusal = {};
        const sim::Resumed resumed = sim::RunGameAt(refusal.site->address, refusal.registers);
        if (const char* problem =
                Check(expected, world, threadWorlds, refusal, resumed, ThisRefusal, outcome)) {
            outcome.problem = problem;
            outcome.problemAt = n;
        }
    }
}

// The memory the process uses, three ways: the bytes of every busy block of every heap of the
// process, and apart from them those of the C runtime's heap, through whose malloc the plugin
// allocates all it does; the committed private memory of the whole address space, region by
// region, where every heap and every other allocation of the process lies; and the commit charge
// that the system keeps for the process (its private bytes: Wine answers with it in
// PagefileUsage, and with 0 in PrivateUsage).
struct MemoryUse {
    std::uint64_t heapBytes = 0;
    std::uint64_t heapBlocks = 0;
    std::uint64_t runtimeHeapBytes = 0;
    std::uint64_t runtimeHeapBlocks = 0;
    std::uint64_t committedPrivate = 0;
    std::uint64_t commitCharge = 0;
};

MemoryUse MeasureMemory() {
    MemoryUse use;
    const auto runtimeHeap = reinterpret_cast<HANDLE>(_get_heap_handle());
    HANDLE heaps[256];
    const DWORD count = GetProcessHeaps(std::size(heaps), heaps);
    for (DWORD i = 0; i < count && i < std::size(heaps); ++i) {
        if (!HeapLock(heaps[i])) {
            continue;
        }
        std::uint64_t bytes = 0, blocks = 0;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
                bytes += entry.cbData;
                ++blocks;
            }
        }
        HeapUnlock(heaps[i]);
        use.heapBytes += bytes;
        use.heapBlocks += blocks;
        if (heaps[i] == runtimeHeap) {
            use.runtimeHeapBytes = bytes;
            use.runtimeHeapBlocks = blocks;
        }
    }
    MEMORY_BASIC_INFORMATION region;
    for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) {
            use.committedPrivate += region.RegionSize;
        }
    }
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(GetCurrentProcess(),
                             reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                             sizeof counters)) {
        use.commitCharge = counters.PagefileUsage;
    }
    return use;
}

std::string Describe(const MemoryUse& use) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "heaps %llu bytes in %llu busy blocks (the C runtime's %llu in %llu), committed "
                  "private %llu bytes, commit charge %llu bytes",
                  static_cast<unsigned long long>(use.heapBytes),
                  static_cast<unsigned long long>(use.heapBlocks),
                  static_cast<unsigned long long>(use.runtimeHeapBytes),
                  static_cast<unsigned long long>(use.runtimeHeapBlocks),
                  static_cast<unsigned long long>(use.committedPrivate),
                  static_cast<unsigned long long>(use.commitCharge));
    return text;
}

class PluginUnderLoad : public PluginRun, public testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        PluginRun::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        WriteSettings(LoadSettings(GetParam(), DetailedLog()));
        ASSERT_TRUE(Query());
        ASSERT_TRUE(Load());

        PointGameRoutineAt(sim::NoticeRoutine, reinterpret_cast<const void*>(NoticeRoutine));
        PointGameRoutineAt(sim::ShowMessageBoxRoutine,
                           reinterpret_cast<const void*>(MessageBoxRoutine));
        PointGameRoutineAt(sim::DynamicCastRoutine, reinterpret_cast<const void*>(CastRoutine));
        sim::ReplaceKeyState();
        sim::HoldOwnKeys();
        world = BuildWorld(0);
        LearnWhereTheTextsLie();
    }
    virtual bool DetailedLog() const { return false; }

    // The text that one refusal at site A hands to the game.
    const char* ShownText(const InventoryEntry* entry) {
        ThisRefusal = {};
        sim::RefuseAt(sim::SiteA, entry);
        return GetParam() ? ThisRefusal.messageBox : ThisRefusal.notice;
    }

    // Refusals with a quest, one after another, show the ring: each takes a buffer that no
    // refusal before it in the round took, until the first comes round again. One without a quest
    // shows the fallback text.
    void LearnWhereTheTextsLie() {
        expected.messageBox = GetParam();
        std::vector<const char*> taken;
        for (std::size_t i = 0; i <= NoticeRingBuffers; ++i) {
            taken.push_back(ShownText(world.claw));
            ASSERT_NE(taken.back(), nullptr);
        }
        expected.ring.first = *std::min_element(taken.begin(), taken.end());
        for (std::size_t i = 0; i < NoticeRingBuffers; ++i) {
            ASSERT_TRUE(expected.ring.Holds(taken[i])) << "refusal " << i;
            ASSERT_EQ(std::count(taken.begin(), taken.begin() + NoticeRingBuffers, taken[i]), 1)
                << "refusal " << i << " took a buffer again before every other one was taken";
        }
        ASSERT_EQ(taken.back(), taken.front());
        expected.fallback = ShownText(nullptr);
        ASSERT_NE(expected.fallback, nullptr);
        // The buffers are the plugin's own; the fallback text is the setting's characters.
        const char* last = expected.ring.first + (NoticeRingBuffers - 1) * NoticeBufferBytes;
        for (const char* buffer : {expected.ring.first, last}) {
            MEMORY_BASIC_INFORMATION region;
            VirtualQuery(buffer, &region, sizeof region);
            ASSERT_EQ(region.AllocationBase, plugin.module) << "the ring lies outside the plugin";
        }
        ASSERT_STREQ(expected.fallback, Fallback);
    }

    World world{};
    Expectations expected{};
};

TEST_P(PluginUnderLoad, HoldsAMillionRefusalsInARowWithoutGrowing) {
    constexpr std::uint32_t First = 1000, All = 1000000;
    Outcome outcome;
    const Clock::time_point start = Clock::now();
    Refuse(expected, world, 0, First, nullptr, outcome);
    const MemoryUse afterFirst = MeasureMemory();
    Refuse(expected, world, First, All, nullptr, outcome);
    const MemoryUse atEnd = MeasureMemory();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    ASSERT_EQ(outcome.problem, nullptr)
        << "refusal " << outcome.problemAt << ": " << outcome.problem;
    std::printf("figures: %u refusals in %.2f s, %.0f refusals/s\n", All, seconds, All / seconds);
    std::printf("figures: memory after %u refusals: %s\n", First, Describe(afterFirst).c_str());
    std::printf("figures: memory after %u refusals: %s\n", All, Describe(atEnd).c_str());
    std::printf("figures: templates drawn:");
    for (const std::size_t drawn : outcome.drawn) {
        std::printf(" %u", static_cast<unsigned>(drawn));
    }
    std::printf("\n");

    EXPECT_EQ(atEnd.heapBytes, afterFirst.heapBytes);
    EXPECT_EQ(atEnd.heapBlocks, afterFirst.heapBlocks);
    EXPECT_EQ(atEnd.committedPrivate, afterFirst.committedPrivate);
    EXPECT_EQ(atEnd.commitCharge, afterFirst.commitCharge);
    // Every template is drawn, each about as often as the others.
    const std::size_t composed = All / PathCount * 2;
    for (std::size_t t = 0; t < PoolSize; ++t) {
        EXPECT_GT(outcome.drawn[t], composed / PoolSize / 2) << "template " << t + 1;
    }
}

// --- Game threads refusing at once ---

constexpr int MostThreads = 8;

// Where thread t starts in the paths' cycle: each thread at another point.
std::uint32_t FirstRefusalOf(int t) {
    return 7919u * static_cast<std::uint32_t>(t);
}

// How long the threads of a round refuse: for a time, or for a number of refusals each.
struct Stint {
    Clock::duration duration;
    std::uint64_t refusalsEach; // 0: until the time is over
};

struct Round {
    std::vector<Outcome> outcomes;       // a thread's own
    std::vector<std::uint64_t> refusals; // a thread's own, from its first refusal on
    double seconds = 0;
    // Right before the threads start, and once they have ended.
    MemoryUse before, after;
};

// `count` threads refuse at once, each with its world and a key state of its own.
Round RunThreads(const Expectations& expected, const std::vector<World>& worlds, int count,
                 const Stint& stint) {
    Round round;
    round.outcomes.resize(count);
    round.refusals.resize(count);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    threads.reserve(count);
    round.before = MeasureMemory();
    for (int t = 0; t < count; ++t) {
        threads.emplace_back([&, t] {
            sim::HoldOwnKeys();
            while (!go.load()) {
                std::this_thread::yield();
            }
            const Clock::time_point end = Clock::now() + stint.duration;
            Outcome& outcome = round.outcomes[t];
            std::uint64_t& done = round.refusals[t];
            const std::uint32_t first = FirstRefusalOf(t);
            while (!outcome.problem &&
                   (stint.refusalsEach ? done < stint.refusalsEach : Clock::now() < end)) {
                const auto n = static_cast<std::uint32_t>(first + done);
                Refuse(expected, worlds[t], n, n + 100, &worlds, outcome);
                done += 100;
            }
        });
    }
    const Clock::time_point start = Clock::now();
    go = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    round.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    round.after = MeasureMemory();
    return round;
}

std::vector<World> ThreadWorlds() {
    std::vector<World> worlds;
    for (int t = 0; t < MostThreads; ++t) {
        worlds.push_back(BuildWorld(static_cast<std::uint32_t>(t) + 1));
    }
    return worlds;
}

// Every thread's refusals went as they should: its own problems, none; its count, some.
Outcome CheckAndSum(const Round& round) {
    Outcome all;
    for (std::size_t t = 0; t < round.outcomes.size(); ++t) {
        const Outcome& outcome = round.outcomes[t];
        EXPECT_EQ(outcome.problem, nullptr)
            << "thread " << t << ", refusal " << outcome.problemAt << ": " << outcome.problem;
        EXPECT_GT(round.refusals[t], 0u) << "thread " << t;
        all.wentAheadWithKeyUp += outcome.wentAheadWithKeyUp;
        all.refusedWithKeyDown += outcome.refusedWithKeyDown;
        all.composed += outcome.composed;
        all.othersText += outcome.othersText;
        all.mixedText += outcome.mixedText;
    }
    return all;
}

void PrintRound(int count, const Round& round, const Outcome& all) {
    std::uint64_t total = 0;
    std::printf("figures: %d threads, refusals per thread:", count);
    for (const std::uint64_t refusals : round.refusals) {
        std::printf(" %llu", static_cast<unsigned long long>(refusals));
        total += refusals;
    }
    std::printf("\n");
    std::printf("figures: %d threads, %llu refusals in %.2f s, %.0f refusals/s; the wrong way "
                "back: %llu went ahead with the key up, %llu were refused with the key down\n",
                count, static_cast<unsigned long long>(total), round.seconds, total / round.seconds,
                static_cast<unsigned long long>(all.wentAheadWithKeyUp),
                static_cast<unsigned long long>(all.refusedWithKeyDown));
    std::printf(
        "figures: %d threads, ring of notice buffers: of %llu composed notices, %llu "
        "(%.3f%%) were read as another thread's notice, %llu (%.3f%%) as a mix\n",
        count, static_cast<unsigned long long>(all.composed),
        static_cast<unsigned long long>(all.othersText), 100.0 * all.othersText / all.composed,
        static_cast<unsigned long long>(all.mixedText), 100.0 * all.mixedText / all.composed);
}

// The most texts, of every thousand composed notices, that may not be the refusal's own.
struct ThreadGoal {
    int threads;
    double perThousand;
};
constexpr ThreadGoal ThreadGoals[] = {{2, 1}, {4, 1}, {8, 10}};

// 2, 4 and then 8 game threads refuse at once, each with an item and a quest of its own, and with
// the override key down for some of its refusals and up for others, in a key state of its own.
// Not one refusal may take the other way back, the registers are kept at every continuation, and
// every text ends within its buffer. A text that the game reads as another thread's notice, whole
// or mixed, is counted, and may be no more than the round's goal allows.
TEST_P(PluginUnderLoad, ThreadsRefusingAtOnceEachTakeTheirOwnWayBackAndText) {
    Outcome warmUp;
    Refuse(expected, world, 0, 1000, nullptr, warmUp);
    ASSERT_EQ(warmUp.problem, nullptr) << warmUp.problem;
    const std::vector<World> worlds = ThreadWorlds();
    // Starting and ending threads costs the runtime memory of its own, the first time.
    RunThreads(expected, worlds, MostThreads, {Clock::duration::zero(), 20000});

    for (const ThreadGoal& goal : ThreadGoals) {
        SCOPED_TRACE(std::to_string(goal.threads) + " threads");
        const Round round =
            RunThreads(expected, worlds, goal.threads, {std::chrono::milliseconds(750), 0});
        const MemoryUse &before = round.before, &after = round.after;
        ASSERT_GT(before.runtimeHeapBlocks, 0u) << "the C runtime's heap was not found";

        const Outcome all = CheckAndSum(round);
        PrintRound(goal.threads, round, all);
        std::printf("figures: memory before the threads: %s\n", Describe(before).c_str());
        std::printf("figures: memory after the threads:  %s\n", Describe(after).c_str());
        EXPECT_EQ(all.wentAheadWithKeyUp, 0u);
        EXPECT_EQ(all.refusedWithKeyDown, 0u);
        EXPECT_LE(1000.0 * (all.othersText + all.mixedText), goal.perThousand * all.composed);
        // The threads' stacks, and the system's own records of each thread, come and go with the
        // system's timing (Wine's process heap may still hold one ended thread's records, or no
        // longer); the C runtime's heap, which holds everything the plugin allocates, holds no
        // more.
        EXPECT_EQ(after.runtimeHeapBytes, before.runtimeHeapBytes);
        EXPECT_EQ(after.runtimeHeapBlocks, before.runtimeHeapBlocks);
    }
}

INSTANTIATE_TEST_SUITE_P(Shown, PluginUnderLoad, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "InAMessageBox" : "AsTheGamesNotice");
                         });

// --- The log's detail lines from threads refusing at once ---

class DetailLinesUnderLoad : public PluginUnderLoad {
  protected:
    bool DetailedLog() const override { return true; }
};

// The composed notices among a thread's refusals, by the item's world: the claw's, the
// nameless item's.
struct Composed {
    std::uint64_t claw = 0, nameless = 0;
};
Composed ComposedIn(std::uint32_t first, std::uint64_t refusals) {
    Composed composed;
    for (std::uint64_t i = 0; i < refusals; ++i) {
        const auto path = static_cast<Path>((first + i) % PathCount);
        composed.claw += path == Path::ClawHeld;
        composed.nameless += path == Path::NamelessHeld;
    }
    return composed;
}

// Every line of `text` (each ended by lineEnd) is one thread's whole detail line, and each
// thread has exactly one for each notice it composed.
void ExpectWholeDetailLines(const char* where, const std::string& text, const std::string& lineEnd,
                            const std::vector<World>& worlds, const Round& round) {
    const std::size_t threads = round.refusals.size();
    std::vector<Composed> found(threads);
    std::size_t damaged = 0, lines = 0;
    std::string firstDamaged;
    for (std::size_t at = 0; at < text.size(); ++lines) {
        std::size_t end = text.find(lineEnd, at);
        const std::string line = text.substr(at, end == std::string::npos ? end : end - at);
        at = end == std::string::npos ? text.size() : end + lineEnd.size();
        bool whole = end != std::string::npos;
        for (std::size_t t = 0; whole && t < threads; ++t) {
            found[t].claw += line == worlds[t].clawDetail;
            found[t].nameless += line == worlds[t].namelessDetail;
        }
        const auto isDetail = [&](const World& w) {
            return line == w.clawDetail || line == w.namelessDetail;
        };
        if (!whole || std::none_of(worlds.begin(), worlds.begin() + threads, isDetail)) {
            firstDamaged = firstDamaged.empty() ? line : firstDamaged;
            ++damaged;
        }
    }
    std::printf("figures: %zu threads, detail lines %s: %zu, %zu of them damaged\n", threads, where,
                lines, damaged);
    EXPECT_EQ(damaged, 0u) << "the first damaged line: " << firstDamaged;
    for (std::size_t t = 0; t < threads; ++t) {
        const Composed composed =
            ComposedIn(FirstRefusalOf(static_cast<int>(t)), round.refusals[t]);
        EXPECT_EQ(found[t].claw, composed.claw) << "thread " << t;
        EXPECT_EQ(found[t].nameless, composed.nameless) << "thread " << t;
    }
}

TEST_P(DetailLinesUnderLoad, AreEachOneThreadsWholeLineInTheFileAndOnStandardOutput) {
    const std::vector<World> worlds = ThreadWorlds();
    for (const int threads : {4, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const std::string logBefore = Log();
        testing_files::BeginStdoutCapture(
            testing_files::Join(folder, "stdout" + std::to_string(threads) + ".txt"));
        const Round round = RunThreads(expected, worlds, threads, {Clock::duration::zero(), 2000});
        const std::string printed = testing_files::EndStdoutCapture();
        const std::string log = Log();

        CheckAndSum(round);
        ASSERT_EQ(log.compare(0, logBefore.size(), logBefore), 0) << "the log was not added to";
        ExpectWholeDetailLines("in the file", log.substr(logBefore.size()), "\r\n", worlds, round);
        ExpectWholeDetailLines("on standard output", printed, "\n", worlds, round);
    }
}

INSTANTIATE_TEST_SUITE_P(Shown, DetailLinesUnderLoad, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "InAMessageBox" : "AsTheGamesNotice");
                         });

} // namespace
