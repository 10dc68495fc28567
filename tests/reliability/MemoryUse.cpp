// The measure of the process's memory for the load tests, through the heaps, the address space's
// regions and the process's memory counters.
#include "MemoryUse.h"

#include <cstdio>
#include <iterator>

#include <malloc.h>
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

namespace testing_load {

// Takes a snapshot of the process's memory as numbers and turns such a snapshot into one line of
// text. The heaps are walked first, then the address space, then the system's counter is read, so
// the figures come from successive moments. Nothing is kept between calls.
MemoryUse MeasureMemory() {
    MemoryUse use;
    const auto runtimeHeap = reinterpret_cast<HANDLE>(_get_heap_handle());
    HANDLE heaps[256];
    const DWORD count = GetProcessHeaps(std::size(heaps), heaps);
    for (DWORD i = 0; i < count && i < std::size(heaps); ++i) {
        // The lock keeps other threads from changing the heap during the walk; a heap that cannot
        // be locked is left out of the totals.
        if (!HeapLock(heaps[i])) {
            continue;
        }
        std::uint64_t bytes = 0, blocks = 0;
        // HeapWalk starts at the heap's beginning only from a zeroed entry, and then continues
        // from the entry it last filled.
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
                bytes += entry.cbData;
                ++blocks;
            }
        }
        HeapUnlock(heaps[i]);
        use.heapBytes += bytes;
        use.heapBlocks += blocks;
        // The runtime's heap is already in the totals above, so these figures are a part of them,
        // not an addition.
        if (heaps[i] == runtimeHeap) {
            use.runtimeHeapBytes = bytes;
            use.runtimeHeapBlocks = blocks;
        }
    }
    MEMORY_BASIC_INFORMATION region;
    // Each step starts where the last region ended: base 0x10000 with size 0x2000 leads to
    // 0x12000. Past the last user address VirtualQuery returns 0, which ends the loop.
    for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) {
            use.committedPrivate += region.RegionSize;
        }
    }
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    // If the call fails, commitCharge stays 0.
    if (GetProcessMemoryInfo(GetCurrentProcess(),
                             reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                             sizeof counters)) {
        use.commitCharge = counters.PagefileUsage;
    }
    return use;
}

std::string Describe(const MemoryUse& use) {
    char text[200];
    // The casts make each argument match %llu whatever type std::uint64_t is.
    std::snprintf(text, sizeof text,
                  "heaps %llu bytes in %llu busy blocks (the C runtime's %llu in %llu), committed "
                  "private %llu bytes, commit charge %llu bytes",
                  static_cast<unsigned long long>(use.heapBytes),
                  static_cast<unsigned long long>(use.heapBlocks),
                  static_cast<unsigned long long>(use.runtimeHeapBytes),
                  static_cast<unsigned long long>(use.runtimeHeapBlocks),
                  static_cast<unsigned long long>(use.committedPrivate),
                  static_cast<unsigned long long>(use.commitCharge));
    return text;
}

} // namespace testing_load
