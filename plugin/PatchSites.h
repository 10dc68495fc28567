// The four places in the game's code that the plugin bends into its stubs: checked byte for byte
// before anything is written, then overwritten with 5-byte relative jumps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t PatchLength = 5;
using SiteCode = std::array<std::uint8_t, PatchLength>;

// The game's unchanged code at the sites. At sites A and B, mov eax, [notice text cell]: the game
// loads the pointer to its refusal text. At their follow-on sites, push 1; push 0; push eax: the
// arguments of the game's notice call.
inline constexpr SiteCode LoadNoticeTextCode = {0xA1, 0x0C, 0x95, 0xB1, 0x01};
inline constexpr SiteCode PushNoticeArgumentsCode = {0x6A, 0x01, 0x6A, 0x00, 0x50};

struct PatchSite {
    std::uintptr_t address;
    SiteCode expected; // the game's unchanged code, in address order
    void (*target)();
    bool onlyWithMessageBox;
};

extern const PatchSite PatchSites[4];

// True when all twenty bytes hold the game's unchanged code; logs each byte that differs.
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
