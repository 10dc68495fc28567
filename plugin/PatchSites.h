// The places in the game's code that the plugin bends into its stubs (the table in PatchTable.h):
// checked byte for byte before anything is written, then overwritten with 5-byte relative jumps.
#pragma once

#include <cstddef>
#include <cstdint>

#include "GameAddresses.h"

// A relative jump, opcode and 32-bit displacement, which replaces a site's code exactly.
inline constexpr std::size_t PatchLength = SiteCodeLength;

// True when every byte of every site holds the game's unchanged code; logs each byte that
// differs.
bool VerifyPatchSites();

// Writes a jump from site to target: the opcode, then the displacement, each with its own change
// of the code's protection. False, with nothing written, when a protection change is refused
// before the opcode; false, with the opcode written, when it is refused before the displacement.
// A refused return to the earlier protection is not a failure: the jump is complete, and the
// code merely stays writable.
bool WriteRelativeJump(std::uintptr_t site, void (*target)());

// Writes the jumps at sites A and B, and at their follow-on sites when the text is to be shown
// in a message box. All or nothing: when a protection change is refused, whatever was written is
// put back, the failure is logged, and the result is false.
bool InstallPatches(bool showMessageBox);
