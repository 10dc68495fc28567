// The real DLL under load: a million refusals in a row through the patched sites, with a pool of
// templates and every path a refusal can take, and several game threads refusing at once. Every
// refusal's outcome is checked; the process's memory is measured after the first thousand and at
// the end, and the figures are printed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include "EntryPatch.h"
#include "GameImage.h"
#include "GameWorld.h"
#include "PluginRun.h"
#include "RelativeInstruction.h"
#include "Texts.h"

namespace {

using namespace testing_plugin;
using testing_texts::PoolKey;
using testing_texts::Repeated;
using Clock = std::chrono::steady_clock;

constexpr int OverrideKey = 0x51;
constexpr std::size_t NoticeBufferSize = 600;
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

// What each template says, in the pool's order, for the two items and quests of the world below.
// The first quest's long template is cut to the buffer's 599 characters.
const std::vector<std::string> ExpectedClaw = {
    "Golden Claw locked by: The Golden Claw",
    "Held:\nGolden Claw (00039647)\nThe Golden Claw [MS01ClawQuest 0001A2B3]",
    "Not now.",
    Repeated("The Golden Claw/", 45).substr(0, 599),
    "MS01ClawQuest",
    "{Golden Claw} {Item Name} Golden ClawGolden Claw",
};
// An item without a display name, held by a quest with neither name nor editor identifier.
const std::vector<std::string> ExpectedNameless = {
    "(item) locked by: ",
    "Held:\n(item) (00000ABC)\n [ FF00000E]",
    "Not now.",
    Repeated("/", 45),
    "",
    "{(item)} {Item Name} (item)(item)",
};

std::string LoadSettings(bool messageBox) {
    std::string text = "[Main]\r\n"
                       "Message=unused while the pool is drawn from\r\n"
                       "FallbackMessage=Not yours to drop\r\n"
                       "QuestItemOverrideKey=0x51\r\n"
                       "DetailedLog=0\r\n"
                       "PickRandomMessage=1\r\n"
                       "ShowMessageBox=";
    text += messageBox ? "1\r\n" : "0\r\n";
    text += "[Random Messages]\r\n";
    for (std::size_t i = 0; i < PoolSize; ++i) {
        text += PoolKey(static_cast<int>(i) + 1) + "=" + Pool[i] + "\r\n";
    }
    return text;
}

// What the game's routines were handed during the refusal running on this thread. The game's
// routines are replaced by these, which keep nothing else, so that a refusal costs the test
// bed no memory and threads do not share a record.
struct Shown {
    int calls;
    const char* notice;
    const char* messageBox;
    std::uint32_t messageBoxWord;
};
thread_local Shown ThisRefusal;
// Whether the override key is down for the refusal running on this thread.
thread_local bool KeyDown;

void __cdecl NoticeRoutine(const char* text, std::uint32_t, std::uint32_t) {
    ++ThisRefusal.calls;
    ThisRefusal.notice = text;
}

std::uint32_t __cdecl MessageBoxRoutine(const char* text, std::uint32_t, std::uint32_t,
                                        std::uint32_t, std::uint32_t, std::uint32_t word,
                                        std::uint32_t) {
    ++ThisRefusal.calls;
    ThisRefusal.messageBox = text;
    ThisRefusal.messageBoxWord = word;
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

SHORT WINAPI KeyStateRoutine(int virtualKey) {
    return virtualKey == OverrideKey && KeyDown ? static_cast<SHORT>(0x8000) : 0;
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
};

World BuildWorld() {
    const GameQuest* claw = sim::Quest(0x0001A2B3, "The Golden Claw", "MS01ClawQuest");
    const GameQuest* nameless = sim::Quest(0xFF00000E, nullptr, nullptr);
    const GameForm* clawItem = sim::NamedItem(0x00039647, "Golden Claw");
    const GameForm* namelessItem = sim::UnnamedItem(0x00000ABC);
    World world;
    world.claw = sim::Entry(
        clawItem, {sim::List({sim::AliasInstances({sim::Instance(claw, sim::Alias(4))})})});
    world.nameless = sim::Entry(
        namelessItem,
        {nullptr, sim::List({sim::OtherExtraData(),
                             sim::AliasInstances({sim::Instance(claw, sim::Alias(0)),
                                                  sim::Instance(nameless, sim::Alias(4))})})});
    world.notHeld = sim::Entry(clawItem, {sim::List({sim::OtherExtraData()})});
    return world;
}

struct Refusal {
    Path path;
    std::uintptr_t site;
    sim::Registers registers;
};

// The n-th refusal of a run: the paths in turn, the sites in turn, registers that change with n.
Refusal NthRefusal(const World& world, std::uint32_t n) {
    Refusal refusal;
    refusal.path = static_cast<Path>(n % PathCount);
    refusal.site = (n / PathCount) % 2 ? sim::SiteB : sim::SiteA;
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
    (refusal.site == sim::SiteB ? refusal.registers.esi : refusal.registers.edi) = pointer;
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
    std::uint64_t crossed = 0; // refusals resumed at the other continuation of their site
};

struct Expectations {
    bool messageBox;
    const char* buffer;   // where the plugin hands its composed notices
    const char* fallback; // its fallback text
};

// Checks one refusal's outcome; returns what is wrong, or null. With other threads refusing at
// once, the override flag and the buffer are shared by every caller, so a refusal may be resumed
// at its site's other continuation, and the buffer's text may be another thread's: then only the
// text's place and its end within the buffer are checked.
const char* Check(const Expectations& expected, const Refusal& refusal, const sim::Resumed& resumed,
                  const Shown& shown, bool concurrent, Outcome& outcome) {
    const bool atA = refusal.site == sim::SiteA;
    const std::uintptr_t behind = atA ? sim::SiteABehindNotice : sim::SiteBBehindNotice;
    const std::uintptr_t past = atA ? sim::SiteAOverride : sim::SiteBOverride;
    const sim::Registers& r = refusal.registers;
    if (resumed.ebx != r.ebx || resumed.esi != r.esi || resumed.edi != r.edi ||
        resumed.ebp != r.ebp || resumed.esp != resumed.espAtSite) {
        return "the game was resumed with other registers";
    }
    const bool overridden = refusal.path == Path::KeyHeld;
    if (resumed.at != behind && resumed.at != past) {
        return "the game was resumed at another site's continuation";
    }
    if (resumed.at != (overridden ? past : behind)) {
        if (!concurrent) {
            return "the game was resumed at the wrong continuation";
        }
        ++outcome.crossed;
    }

    const char* text;
    if (resumed.at == past) {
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
    if (text != expected.buffer) {
        return "a composed notice was not handed over in the notice buffer";
    }
    if (!std::memchr(text, 0, NoticeBufferSize)) {
        return "the notice is not terminated within the 600-byte buffer";
    }
    if (concurrent) {
        return nullptr;
    }
    const std::vector<std::string>& candidates =
        refusal.path == Path::ClawHeld ? ExpectedClaw : ExpectedNameless;
    for (std::size_t t = 0; t < PoolSize; ++t) {
        if (candidates[t] == text) {
            ++outcome.drawn[t];
            return nullptr;
        }
    }
    return "the notice is none of the pool's templates filled in";
}

void Refuse(const Expectations& expected, const World& world, std::uint32_t from, std::uint32_t to,
            bool concurrent, Outcome& outcome) {
    for (std::uint32_t n = from; n != to && !outcome.problem; ++n) {
        const Refusal refusal = NthRefusal(world, n);
        KeyDown = refusal.path == Path::KeyHeld;
        ThisRefusal = {};
        const sim::Resumed resumed = sim::RunGameAt(refusal.site, refusal.registers);
        if (const char* problem =
                Check(expected, refusal, resumed, ThisRefusal, concurrent, outcome)) {
            outcome.problem = problem;
            outcome.problemAt = n;
        }
    }
}

// The memory the process uses, three ways: the bytes of every busy block of every heap of the
// process (the plugin allocates through the C runtime's malloc, whose heap is one of them); the
// committed private memory of the whole address space, region by region, where every heap and
// every other allocation of the process lies; and the commit charge that the system keeps for the
// process (its private bytes: Wine answers with it in PagefileUsage, and with 0 in PrivateUsage).
struct MemoryUse {
    std::uint64_t heapBytes = 0;
    std::uint64_t heapBlocks = 0;
    std::uint64_t committedPrivate = 0;
    std::uint64_t commitCharge = 0;
};

MemoryUse MeasureMemory() {
    MemoryUse use;
    HANDLE heaps[256];
    const DWORD count = GetProcessHeaps(std::size(heaps), heaps);
    for (DWORD i = 0; i < count && i < std::size(heaps); ++i) {
        if (!HeapLock(heaps[i])) {
            continue;
        }
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
                use.heapBytes += entry.cbData;
                ++use.heapBlocks;
            }
        }
        HeapUnlock(heaps[i]);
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
    char text[160];
    std::snprintf(text, sizeof text,
                  "heaps %llu bytes in %llu busy blocks, committed private %llu bytes, "
                  "commit charge %llu bytes",
                  static_cast<unsigned long long>(use.heapBytes),
                  static_cast<unsigned long long>(use.heapBlocks),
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
        WriteSettings(LoadSettings(GetParam()));
        ASSERT_TRUE(Query());
        ASSERT_TRUE(Load());

        PointGameRoutineAt(sim::NoticeRoutine, reinterpret_cast<const void*>(NoticeRoutine));
        PointGameRoutineAt(sim::ShowMessageBoxRoutine,
                           reinterpret_cast<const void*>(MessageBoxRoutine));
        PointGameRoutineAt(sim::DynamicCastRoutine, reinterpret_cast<const void*>(CastRoutine));
        keys = sim::PatchEntry("user32.dll", "GetAsyncKeyState",
                               reinterpret_cast<const void*>(KeyStateRoutine));
        world = BuildWorld();
        LearnWhereTheTextsLie();
    }
    void TearDown() override {
        sim::UnpatchEntry(keys);
        PluginRun::TearDown();
    }

    // One refusal with a quest and one without show where the plugin keeps its two texts.
    void LearnWhereTheTextsLie() {
        expected.messageBox = GetParam();
        for (const InventoryEntry* entry :
             {world.claw, static_cast<const InventoryEntry*>(nullptr)}) {
            ThisRefusal = {};
            sim::RefuseAt(sim::SiteA, entry);
            const char* text = GetParam() ? ThisRefusal.messageBox : ThisRefusal.notice;
            ASSERT_NE(text, nullptr);
            (entry ? expected.buffer : expected.fallback) = text;
        }
        // The buffer is the plugin's own; the fallback text is the setting's characters.
        MEMORY_BASIC_INFORMATION region;
        VirtualQuery(expected.buffer, &region, sizeof region);
        ASSERT_EQ(region.AllocationBase, plugin.module) << "the buffer lies outside the plugin";
        ASSERT_STREQ(expected.fallback, Fallback);
    }

    sim::EntryPatch keys;
    World world{};
    Expectations expected{};
};

TEST_P(PluginUnderLoad, HoldsAMillionRefusalsInARowWithoutGrowing) {
    constexpr std::uint32_t First = 1000, All = 1000000;
    Outcome outcome;
    const Clock::time_point start = Clock::now();
    Refuse(expected, world, 0, First, false, outcome);
    const MemoryUse afterFirst = MeasureMemory();
    Refuse(expected, world, First, All, false, outcome);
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

TEST_P(PluginUnderLoad, ThreadsRefusingAtOnceGetTerminatedTexts) {
    constexpr int Threads = 4;
    constexpr auto Duration = std::chrono::milliseconds(1500);
    Outcome warmUp;
    Refuse(expected, world, 0, 1000, false, warmUp);
    ASSERT_EQ(warmUp.problem, nullptr) << warmUp.problem;
    // Starting and ending threads costs the runtime memory of its own, the first time.
    std::vector<std::thread> threads;
    threads.reserve(Threads);
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([] {});
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    threads.clear();

    std::atomic<bool> go{false};
    std::vector<Outcome> outcomes(Threads);
    std::vector<std::uint64_t> refusals(Threads);
    const MemoryUse before = MeasureMemory();
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            const Clock::time_point end = Clock::now() + Duration;
            // Each thread starts at another point of the paths' cycle.
            std::uint32_t n = 7919u * static_cast<std::uint32_t>(t);
            while (Clock::now() < end && !outcomes[t].problem) {
                Refuse(expected, world, n, n + 100, true, outcomes[t]);
                n += 100;
                refusals[t] += 100;
            }
        });
    }
    const Clock::time_point start = Clock::now();
    go = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const MemoryUse after = MeasureMemory();

    std::uint64_t total = 0, crossed = 0;
    for (int t = 0; t < Threads; ++t) {
        EXPECT_EQ(outcomes[t].problem, nullptr)
            << "thread " << t << ", refusal " << outcomes[t].problemAt << ": "
            << outcomes[t].problem;
        std::printf("figures: thread %d: %llu refusals\n", t,
                    static_cast<unsigned long long>(refusals[t]));
        total += refusals[t];
        crossed += outcomes[t].crossed;
    }
    std::printf("figures: %d threads, %llu refusals in %.2f s, %.0f refusals/s; %llu resumed at "
                "their site's other continuation (shared override flag)\n",
                Threads, static_cast<unsigned long long>(total), seconds, total / seconds,
                static_cast<unsigned long long>(crossed));
    std::printf("figures: memory before the threads: %s\n", Describe(before).c_str());
    std::printf("figures: memory after the threads:  %s\n", Describe(after).c_str());
    for (const std::uint64_t count : refusals) {
        EXPECT_GT(count, 0u);
    }
    // The threads' stacks come and go with the system's own timing; the heaps hold no more.
    EXPECT_EQ(after.heapBytes, before.heapBytes);
    EXPECT_EQ(after.heapBlocks, before.heapBlocks);
}

INSTANTIATE_TEST_SUITE_P(Shown, PluginUnderLoad, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "InAMessageBox" : "AsTheGamesNotice");
                         });

} // namespace
