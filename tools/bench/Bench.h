// A small benchmark harness: repeated runs of a piece of work, timed with the performance
// counter, with the best of several rounds reported to damp the noise of a shared machine.
#pragma once

#include <cstdio>

#include <windows.h>

namespace bench {

inline double Seconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Nanoseconds per call of work, the best of `rounds` rounds of `calls` calls each.
template <typename Work>
double NanosecondsPerCall(long calls, Work&& work, int rounds = 5) {
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        const double start = Seconds();
        for (long i = 0; i < calls; ++i) {
            work();
        }
        const double elapsed = (Seconds() - start) * 1e9 / static_cast<double>(calls);
        best = elapsed < best ? elapsed : best;
    }
    return best;
}

inline void Report(const char* what, double value, const char* unit) {
    std::printf("%-60s %12.1f %s\n", what, value, unit);
}

} // namespace bench
