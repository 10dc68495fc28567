// Whether memory of the game's process may be read. The plugin reads a few places that may not
// exist (the game's data cell, when the DLL is mapped into another program) or that someone else
// has changed (where another plugin's jump at a patch site leads): each read is checked first.
#pragma once

#include <cstddef>
#include <cstdint>

// True when the size bytes from address lie in one committed region that can be read without a
// fault (no guard page, no access-denied page).
bool IsReadable(std::uintptr_t address, std::size_t size);
