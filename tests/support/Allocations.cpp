#include "Allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> Allocated{0};
std::atomic<long> Remaining{-1};

void* Allocate(std::size_t size) {
    Allocated.fetch_add(1, std::memory_order_relaxed);
    if (Remaining.load(std::memory_order_relaxed) >= 0 &&
        Remaining.fetch_sub(1, std::memory_order_relaxed) == 0) {
        throw std::bad_alloc();
    }
    if (void* block = std::malloc(size ? size : 1)) {
        return block;
    }
    throw std::bad_alloc();
}
} // namespace

namespace allocations {
std::size_t Count() {
    return Allocated.load(std::memory_order_relaxed);
}
void FailAfter(long allowed) {
    Remaining.store(allowed, std::memory_order_relaxed);
}
} // namespace allocations

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
