/*
 * Redirects a function by overwriting its first five bytes with a relative instruction, and undoes
 * that from the saved copy. Both directions share WriteEntry.
 */
#include "EntryPatch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "RelativeInstruction.h"

namespace sim {
namespace {

void WriteEntry(std::uint8_t* entry, const std::uint8_t* bytes) {
    DWORD previous;
    // Not VirtualProtect itself, which may be replaced too.
    if (!VirtualProtectEx(GetCurrentProcess(), entry, 5, PAGE_EXECUTE_READWRITE, &previous)) {
        std::fprintf(stderr, "sim: cannot write the entry of a Windows function\n");
        std::abort();
    }
    std::memcpy(entry, bytes, 5);
    // The old protection is passed by value, so previous can also take the output that the call
    // requires.
    VirtualProtectEx(GetCurrentProcess(), entry, 5, previous, &previous);
    FlushInstructionCache(GetCurrentProcess(), entry, 5);
}

} // namespace

EntryPatch PatchEntry(const char* module, const char* function, const void* replacement) {
    // The library reference is never released, which keeps the entry mapped while it is patched.
    auto* entry = reinterpret_cast<std::uint8_t*>(GetProcAddress(LoadLibraryA(module), function));
    if (!entry) {
        std::fprintf(stderr, "sim: %s has no %s\n", module, function);
        std::abort();
    }
    EntryPatch patch;
    patch.entry = entry;
    // Patching one function twice saves the first jump here, so patches on it must be undone in
    // reverse order.
    std::memcpy(patch.saved, entry, 5);
    WriteEntry(entry, RelativeInstruction(reinterpret_cast<std::uintptr_t>(entry),
                                          reinterpret_cast<std::uintptr_t>(replacement))
                          .data());
    return patch;
}

void UnpatchEntry(EntryPatch& patch) {
    if (patch.entry) {
        WriteEntry(patch.entry, patch.saved);
        patch.entry = nullptr;
    }
}

} // namespace sim
