#include "GameMemory.h"

#include <windows.h>

bool IsReadable(std::uintptr_t address, std::size_t size) {
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof region) == 0) {
        return false;
    }
    constexpr DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                               PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    const auto regionEnd = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
    // Compared as a distance, so that a range at the top of the address space cannot wrap.
    return region.State == MEM_COMMIT && (region.Protect & readable) &&
           !(region.Protect & PAGE_GUARD) && size <= regionEnd - address;
}
