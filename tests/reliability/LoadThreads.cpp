// Game threads refusing at once through the real DLL: the rounds of the load tests, and their sums
// and figures.
#include "LoadThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "WindowsDoubles.h"

namespace testing_load {

// Runs a load round and reports on it. Each thread refuses in batches against the world at its own
// index and writes only to its own slots in the round, so the results need no lock. The worlds are
// built beforehand, at least `count` of them, and the sums are taken from a round whose threads
// have all been joined. Printing takes both the round, for counts and time, and the sums.
Round RunThreads(const Expectations& expected, const std::vector<World>& worlds, int count,
                 const Stint& stint) {
    Round round;
    // Sized before any thread starts: the threads keep references to their elements, which a later
    // resize could leave dangling.
    round.outcomes.resize(count);
    round.refusals.resize(count);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    threads.reserve(count);
    round.before = MeasureMemory();
    for (int t = 0; t < count; ++t) {
        threads.emplace_back([&, t] {
            sim::HoldOwnKeys();
            // Early threads wait here for the late ones to be created, so that they all refuse at
            // once and the start-up stays out of the time.
            while (!go.load()) {
                std::this_thread::yield();
            }
            const Clock::time_point end = Clock::now() + stint.duration;
            Outcome& outcome = round.outcomes[t];
            std::uint64_t& done = round.refusals[t];
            const std::uint32_t first = FirstRefusalOf(t);
            // Checked only between batches of 100, so a stint of 250 refusals ends at 300, and a
            // timed one finishes the batch it is in.
            while (!outcome.problem &&
                   (stint.refusalsEach ? done < stint.refusalsEach : Clock::now() < end)) {
                // Thread 2 starts at 15838, so its second batch runs from 15938.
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
        // An expectation, not an assertion, so the remaining threads are still checked and summed.
        // The message is built only on failure, when the problem is not null.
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
    // 100.0 comes first to make the division floating-point: 5 of 2000 prints as 0.250%.
    std::printf(
        "figures: %d threads, ring of notice buffers: of %llu composed notices, %llu "
        "(%.3f%%) were read as another thread's notice, %llu (%.3f%%) as a mix\n",
        count, static_cast<unsigned long long>(all.composed),
        static_cast<unsigned long long>(all.othersText), 100.0 * all.othersText / all.composed,
        static_cast<unsigned long long>(all.mixedText), 100.0 * all.mixedText / all.composed);
}

} // namespace testing_load
