#include "Allocations.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include <windows.h>

// The program's import slot of the runtime's malloc, through which every call of malloc in the
// program goes (the runtime's operator new calls it too); the DLLs of the process have their own.
extern "C" void* (*ImportedMalloc)(std::size_t) asm("__imp__malloc");

namespace {

std::atomic<std::size_t> Allocated{0};
std::atomic<long> Remaining{-1};
void* (*RuntimeMalloc)(std::size_t) = nullptr;

void* __cdecl CountingMalloc(std::size_t size) {
    Allocated.fetch_add(1, std::memory_order_relaxed);
    if (Remaining.load(std::memory_order_relaxed) >= 0 &&
        Remaining.fetch_sub(1, std::memory_order_relaxed) == 0) {
        errno = ENOMEM;
        return nullptr;
    }
    return RuntimeMalloc(size);
}

// Put in place before main, with the program's first static objects.
// The import table may lie in read-only pages (newer linkers put it there): the slot is made
// writable for the change.
__attribute__((constructor(101))) void CountAllocations() {
    DWORD previous;
    VirtualProtectEx(GetCurrentProcess(), &ImportedMalloc, sizeof ImportedMalloc, PAGE_READWRITE,
                     &previous);
    RuntimeMalloc = ImportedMalloc;
    ImportedMalloc = CountingMalloc;
    VirtualProtectEx(GetCurrentProcess(), &ImportedMalloc, sizeof ImportedMalloc, previous,
                     &previous);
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
