// Game threads refusing at once through the real DLL, for the load tests: a round of threads, each
// with its own world, key state and place in the paths' cycle, their outcomes summed and printed.
#pragma once

#include <cstdint>
#include <vector>

#include "LoadRefusals.h"
#include "MemoryUse.h"

namespace testing_load {

inline constexpr int MostThreads = 8;

// Where thread t starts in the paths' cycle: each thread at another point.
inline std::uint32_t FirstRefusalOf(int t) {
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
                 const Stint& stint);

std::vector<World> ThreadWorlds();

// Every thread's refusals went as they should: its own problems, none; its count, some.
Outcome CheckAndSum(const Round& round);

void PrintRound(int count, const Round& round, const Outcome& all);

} // namespace testing_load
