// The real DLL under load: a million refusals in a row through the patched sites, with a pool of
// templates and every path a refusal can take. Every refusal's outcome is checked; the process's
// memory is measured after the first thousand and at the end, and the figures are printed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "MemoryUse.h"
#include "PluginUnderLoad.h"

namespace {

using namespace testing_load;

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

} // namespace
