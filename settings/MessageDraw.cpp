/*
 * Keeps one generator state, advanced by an atomic exchange so that concurrent draws do not lose a
 * step.
 */
#include "MessageDraw.h"

#include <atomic>

namespace {
// rand's state before any seed is 1.
std::atomic<std::uint32_t> DrawState{1};
} // namespace

void SeedMessageDraw(std::uint32_t seed) {
    DrawState.store(seed, std::memory_order_relaxed);
}

std::uint32_t NextMessageDraw() {
    std::uint32_t state = DrawState.load(std::memory_order_relaxed);
    std::uint32_t next;
    do {
        next = state * 214013u + 2531011u;
    } while (!DrawState.compare_exchange_weak(state, next, std::memory_order_relaxed));
    // From state 1, next is 2745024, whose upper half gives 41.
    return (next >> 16) & 0x7FFFu;
}
