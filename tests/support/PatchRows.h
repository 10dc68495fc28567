// The four patch sites as a test expects the plugin to treat them, in the order of verification
// and installation: where each lies and the game's code there, and the protection calls with which
// the plugin writes their jumps.
#pragma once

#include <cstdint>
#include <vector>

#include <array>

#include "PatchSites.h"
#include "PatchTable.h"
#include "WindowsDoubles.h"

namespace testing_plugin {

using Bytes = std::vector<std::uint8_t>;

inline Bytes CodeBytes(const SiteCode& code) {
    return {code.begin(), code.end()};
}

// The address from the table of the game's refusals (RefusalSites.h), the code from the plugin's
// header: the plugin is built against that code, and the simulated game writes its own copy of it.
struct PatchRow {
    std::uintptr_t address;
    Bytes unpatched;
};
extern const std::array<PatchRow, PatchSiteCount> PatchRows;

inline constexpr unsigned long GameCodeProtection = 0x20; // PAGE_EXECUTE_READ

// The addresses of the first `rows` rows.
std::vector<std::uintptr_t> FirstSites(std::size_t rows);

// The calls that write a jump at each site in turn: the opcode, then the displacement, each made
// writable and then set back to the game's protection.
std::vector<sim::ProtectCall> ProtectionOfJumps(const std::vector<std::uintptr_t>& sites);

} // namespace testing_plugin
