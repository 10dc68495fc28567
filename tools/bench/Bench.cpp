// The statistics and the table of the benchmark harness.
#include "Bench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include <windows.h>

namespace bench {

// The frequency is asked for once, at the first call, and kept in a static, since it stays fixed
// while the system runs; a later call costs one counter read and a division. The counter's zero
// point says nothing here, so only the difference of two results is a time.
double Seconds() {
    static const double frequency = [] {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return static_cast<double>(value.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / frequency;
}

namespace {

// Takes the vector by value because it sorts it, and needs at least one time in it, as the median
// and front() read an element. For 10, 12 and 17 the mean is 13, the squares sum to 9 + 1 + 16 =
// 26, the standard deviation is sqrt(26 / 2), about 3.61, and the cv about 0.28.
void Summarise(Result& result, std::vector<double> nanoseconds) {
    const double count = static_cast<double>(nanoseconds.size());
    double sum = 0;
    for (double value : nanoseconds) {
        sum += value;
    }
    result.mean = sum / count;
    double squares = 0;
    for (double value : nanoseconds) {
        squares += (value - result.mean) * (value - result.mean);
    }
    // The sample standard deviation, as Google Benchmark reports it.
    result.stddev = nanoseconds.size() > 1 ? std::sqrt(squares / (count - 1)) : 0.0;
    result.cv = result.mean > 0 ? result.stddev / result.mean : 0.0;

    std::sort(nanoseconds.begin(), nanoseconds.end());
    // With an even count the median is the mean of the two middle times: of four sorted ones,
    // those at index 1 and 2.
    const std::size_t middle = nanoseconds.size() / 2;
    result.median = nanoseconds.size() % 2 ? nanoseconds[middle]
                                           : (nanoseconds[middle - 1] + nanoseconds[middle]) / 2;
    result.min = nanoseconds.front();
}

void Enter(const Benchmark& benchmark) {
    if (benchmark.enter) {
        benchmark.enter();
    }
}

void Leave(const Benchmark& benchmark) {
    if (benchmark.leave) {
        benchmark.leave();
    }
}

// As Google Benchmark finds it: the count grows until one run lasts the minimum time, aiming 40%
// past it, at least twofold and at most tenfold a step.
long Calibrate(const Benchmark& benchmark, const Options& options) {
    // Such a benchmark returns before its loop has run at all, so its first repetition in Run is
    // also its first run.
    if (benchmark.oneAtATime) {
        return 1;
    }
    long iterations = 1;
    Enter(benchmark);
    for (;;) {
        const double elapsed = benchmark.loop(iterations);
        if (elapsed >= options.minSeconds) {
            break;
        }
        // With a minimum of 0.04 s, a run of 0.02 s gives 0.056 / 0.02 = 2.8, one of 0.001 s gives
        // 56, held to 10, and one of 0.035 s gives 1.6, raised to 2. The lower bound also keeps
        // the loop moving: one iteration times 1.6 would be cut back to one. A run too short for
        // the counter to see takes the tenfold step.
        double factor = elapsed > 0 ? options.minSeconds * 1.4 / elapsed : 10.0;
        factor = std::clamp(factor, 2.0, 10.0);
        iterations = static_cast<long>(static_cast<double>(iterations) * factor);
    }
    Leave(benchmark);
    return iterations;
}

} // namespace

std::vector<Result> Run(const std::vector<Benchmark>& benchmarks, const Options& options) {
    const std::size_t count = benchmarks.size();
    std::vector<long> iterations(count);
    for (std::size_t b = 0; b < count; ++b) {
        iterations[b] = Calibrate(benchmarks[b], options);
    }

    std::vector<std::vector<double>> nanoseconds(count);
    std::vector<std::size_t> allocated(count, 0);
    std::vector<std::size_t> order(count);
    for (std::size_t b = 0; b < count; ++b) {
        order[b] = b;
    }
    // The seed is fixed, so a rerun of the same build with the same number of benchmarks goes
    // through the same orders.
    std::mt19937 shuffle(20261222);
    for (int round = 0; round < options.repetitions; ++round) {
        std::shuffle(order.begin(), order.end(), shuffle);
        for (std::size_t b : order) {
            const Benchmark& benchmark = benchmarks[b];
            Enter(benchmark);
            // The count is read after Enter and again before Leave, and the push_back comes later
            // still, so neither the set-up nor the growth of the harness's own vectors is charged
            // to the benchmark.
            const std::size_t before = allocations::Count();
            const double seconds = benchmark.loop(iterations[b]);
            allocated[b] += allocations::Count() - before;
            Leave(benchmark);
            nanoseconds[b].push_back(seconds * 1e9 / static_cast<double>(iterations[b]));
        }
    }

    std::vector<Result> results(count);
    for (std::size_t b = 0; b < count; ++b) {
        Result& result = results[b];
        result.name = benchmarks[b].name;
        result.iterations = iterations[b];
        result.repetitions = options.repetitions;
        // Without a count the result keeps its default of -1, which PrintTable shows as n/a.
        // Otherwise the total is spread over all operations: 42000 allocations in 21 repetitions
        // of 1000 iterations make 2 per operation.
        if (benchmarks[b].countsAllocations) {
            result.allocations =
                static_cast<double>(allocated[b]) /
                (static_cast<double>(iterations[b]) * static_cast<double>(options.repetitions));
        }
        Summarise(result, std::move(nanoseconds[b]));
    }
    return results;
}

// The scaled value decides the decimals: 45600 gives "45.60 us" and 1234567 gives "1.235 ms".
// Milliseconds are the largest unit, so two and a half seconds read "2500.0 ms".
std::string FormatTime(double nanoseconds) {
    const char* unit = "ns";
    double value = nanoseconds;
    if (value >= 1e6) {
        value /= 1e6;
        unit = "ms";
    } else if (value >= 1e3) {
        value /= 1e3;
        unit = "us";
    }
    char text[32];
    std::snprintf(text, sizeof text,
                  value >= 100 ? "%.1f %s" : (value >= 10 ? "%.2f %s" : "%.3f %s"), value, unit);
    return text;
}

void PrintTable(const std::vector<Result>& results) {
    // The length of the heading "Benchmark", below which the column must not shrink.
    std::size_t width = 9;
    for (const Result& result : results) {
        width = std::max(width, result.name.size());
    }
    const int w = static_cast<int>(width);
    std::printf("| %-*s | %10s | %4s | %10s | %10s | %10s | %6s | %10s | %9s |\n", w, "Benchmark",
                "Iterations", "Reps", "Median", "Mean", "Std dev", "CV", "Min", "Allocs/op");
    // The first column's rule is two dashes wider than the names, for the space on either side of
    // them; the closing colon of the others aligns them to the right in Markdown.
    std::printf("|%s|-----------:|-----:|-----------:|-----------:|-----------:|-------:|"
                "-----------:|----------:|\n",
                std::string(width + 2, '-').c_str());
    for (const Result& result : results) {
        char allocations[16] = "n/a";
        if (result.allocations >= 0) {
            std::snprintf(allocations, sizeof allocations, "%.2f", result.allocations);
        }
        std::printf("| %-*s | %10ld | %4d | %10s | %10s | %10s | %5.1f%% | %10s | %9s |\n", w,
                    result.name.c_str(), result.iterations, result.repetitions,
                    FormatTime(result.median).c_str(), FormatTime(result.mean).c_str(),
                    FormatTime(result.stddev).c_str(), result.cv * 100.0,
                    FormatTime(result.min).c_str(), allocations);
    }
}

} // namespace bench
