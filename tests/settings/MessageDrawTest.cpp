// The generator behind the draw from the pool: rand's algorithm and range, one state for the
// whole process, so the game thread that refuses goes on from the seed set while loading.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "MessageDraw.h"
#include "RandValues.h"

namespace {

using testing_settings::RandAfterSeedOne;

TEST(MessageDraw, GivesRandsValuesAfterTheSameSeed) {
    SeedMessageDraw(1);
    for (std::uint32_t value : RandAfterSeedOne) {
        EXPECT_EQ(NextMessageDraw(), value);
    }
}

TEST(MessageDraw, StaysWithinRandsRange) {
    SeedMessageDraw(0xFFFFFFFFu);
    for (int i = 0; i < 100000; ++i) {
        ASSERT_LE(NextMessageDraw(), 32767u);
    }
}

// A thread other than the one that seeded goes on with the same sequence.
TEST(MessageDraw, IsOneGeneratorForEveryThread) {
    SeedMessageDraw(1);
    EXPECT_EQ(NextMessageDraw(), RandAfterSeedOne[0]);
    std::uint32_t onOtherThread = 0;
    std::thread([&] { onOtherThread = NextMessageDraw(); }).join();
    EXPECT_EQ(onOtherThread, RandAfterSeedOne[1]);
    EXPECT_EQ(NextMessageDraw(), RandAfterSeedOne[2]);
}

// Threads drawing at once each take a step of their own: together they draw exactly the values
// that one thread would have drawn.
TEST(MessageDraw, ConcurrentDrawsTakeEveryStepOnce) {
    constexpr int threads = 4, perThread = 20000;
    SeedMessageDraw(12345);
    std::vector<std::uint32_t> expected;
    for (int i = 0; i < threads * perThread; ++i) {
        expected.push_back(NextMessageDraw());
    }

    SeedMessageDraw(12345);
    std::vector<std::vector<std::uint32_t>> drawn(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&drawn, t] {
            for (int i = 0; i < perThread; ++i) {
                drawn[t].push_back(NextMessageDraw());
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    std::vector<std::uint32_t> all;
    for (const auto& values : drawn) {
        all.insert(all.end(), values.begin(), values.end());
    }
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
}

} // namespace
