// The memory the process uses, as the load tests of the real DLL measure it before and after their
// refusals: every heap's busy blocks, the C runtime's heap apart, the committed private memory and
// the commit charge.
#pragma once

#include <cstdint>
#include <string>

namespace testing_load {

// The memory the process uses, three ways: the bytes of every busy block of every heap of the
// process, and apart from them those of the C runtime's heap, through whose malloc the plugin
// allocates all it does; the committed private memory of the whole address space, region by
// region, where every heap and every other allocation of the process lies; and the commit charge
// that the system keeps for the process (its private bytes: Wine answers with it in
// PagefileUsage, and with 0 in PrivateUsage).
struct MemoryUse {
    std::uint64_t heapBytes = 0;
    std::uint64_t heapBlocks = 0;
    std::uint64_t runtimeHeapBytes = 0;
    std::uint64_t runtimeHeapBlocks = 0;
    std::uint64_t committedPrivate = 0;
    std::uint64_t commitCharge = 0;
};

MemoryUse MeasureMemory();
std::string Describe(const MemoryUse& use);

} // namespace testing_load
