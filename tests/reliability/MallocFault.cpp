/*
 * Patches malloc's entry with a double that counts calls and fails one of them; for the others it
 * takes the patch out, calls the runtime and patches again, since a patched std::malloc would lead
 * back into the double.
 */
#include "MallocFault.h"

#include <cerrno>
#include <cstdlib>

#include "EntryPatch.h"

namespace reliability {
namespace {

sim::EntryPatch Replacement;
long Allowed = -1;
long Calls = 0;

void* __cdecl MallocDouble(std::size_t size);

void Replace() {
    Replacement =
        sim::PatchEntry("msvcrt.dll", "malloc", reinterpret_cast<const void*>(MallocDouble));
}

void* __cdecl MallocDouble(std::size_t size) {
    // Compares before counting: with Allowed at 2, calls 0 and 1 succeed, the third fails and
    // later ones succeed again.
    if (Calls++ == Allowed) {
        errno = ENOMEM;
        return nullptr;
    }
    sim::UnpatchEntry(Replacement);
    void* memory = std::malloc(size);
    Replace();
    return memory;
}

} // namespace

void FailMallocAfter(long allowed) {
    Allowed = allowed;
    Calls = 0;
    if (!Replacement.entry) {
        Replace();
    }
}

void RestoreMalloc() {
    sim::UnpatchEntry(Replacement);
}

long MallocCalls() {
    return Calls;
}

} // namespace reliability
