// A small benchmark harness with the statistics of Google Benchmark: for each benchmark an
// iteration count calibrated so that one repetition runs for a minimum time, several
// repetitions of that count (interleaved with those of the other benchmarks), and the mean,
// median, standard deviation, coefficient of variation and minimum of the nanoseconds per
// operation, with the heap allocations per operation counted exactly over all repetitions.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Allocations.h"

namespace bench {

struct Options {
    int repetitions = 21;
    double minSeconds = 0.04; // the least time of one repetition, which sets the iterations
};

// One benchmark: a loop over its operation, and what it needs set up around it.
struct Benchmark {
    std::string name;
    // Runs the operation the given number of times and returns the seconds that took.
    std::function<double(long iterations)> loop;
    // Sets up, untimed, the state the operation needs, and takes it down; either may be empty.
    std::function<void()> enter, leave;
    // False when the operation's allocations are out of the counter's sight.
    bool countsAllocations = true;
    // One operation per repetition, without calibration: for start-ups, whose loop times
    // itself, without what it sets up.
    bool oneAtATime = false;
};

struct Result {
    std::string name;
    long iterations = 0; // per repetition
    int repetitions = 0;
    double mean = 0, median = 0, stddev = 0, cv = 0, min = 0; // nanoseconds per operation
    double allocations = -1; // per operation; negative when they cannot be seen from here
};

// Seconds on the performance counter.
double Seconds();

// Keeps the compiler from dropping a computation whose result is otherwise unused.
template <typename T> inline void DoNotOptimize(const T& value) {
    asm volatile("" : : "g"(&value) : "memory");
}

// The loop of a benchmark whose operation is op.
template <typename Op> std::function<double(long)> Loop(Op op) {
    return [op](long iterations) mutable {
        const double start = Seconds();
        for (long i = 0; i < iterations; ++i) {
            op();
        }
        return Seconds() - start;
    };
}

// Finds each benchmark's iteration count (which warms its caches up too), then runs the
// repetitions in rounds: each round runs one repetition of every benchmark, in an order shuffled
// anew, so that a busy spell of a shared machine falls on many benchmarks a little rather than
// on all repetitions of one. The results are in the order of the benchmarks.
std::vector<Result> Run(const std::vector<Benchmark>& benchmarks, const Options& options);

// A time for the table: three or four significant digits with the fitting unit.
std::string FormatTime(double nanoseconds);

// The table of results, one row per result, in Markdown form so that it reads the same in a
// terminal and in a document.
void PrintTable(const std::vector<Result>& results);

} // namespace bench
