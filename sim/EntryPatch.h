// Puts a replacement in place of a function of a system DLL in the running process: the code at
// the function's entry becomes a jump to the replacement, so every caller in the process reaches
// it, the plugin included. For doubles that WindowsDoubles.h does not offer.
#pragma once

#include <cstdint>

namespace sim {

struct EntryPatch {
    std::uint8_t* entry = nullptr; // null while nothing is replaced
    std::uint8_t saved[5] = {};    // the function's own first bytes
};

// Aborts the program when the module has no such function.
EntryPatch PatchEntry(const char* module, const char* function, const void* replacement);

// Puts the function's own bytes back; nothing happens when nothing is replaced.
void UnpatchEntry(EntryPatch& patch);

} // namespace sim
