// The real DLL under load from 2, 4 and 8 game threads refusing at once, each with an item and a
// key of its own: every refusal's way back and text checked, the texts read as another thread's
// counted against a goal, the C runtime's heap measured before and after.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "LoadThreads.h"
#include "PluginUnderLoad.h"

namespace {

using namespace testing_load;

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

} // namespace
