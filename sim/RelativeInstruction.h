// The encoding of a 5-byte relative jump or call, for the test bed's own code and for tests that
// check the jumps the plugin writes. Header-only, so that a program using it carries no game image.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace sim {

// The instruction at `from` that leads to `to`: the opcode (0xE9 jump, 0xE8 call) and the 32-bit
// displacement from the end of the instruction, wrapping around in 32 bits.
inline std::vector<std::uint8_t> RelativeInstruction(std::uintptr_t from, std::uintptr_t to,
                                                     std::uint8_t opcode = 0xE9) {
    const auto displacement = static_cast<std::uint32_t>(to - (from + 5));
    std::vector<std::uint8_t> bytes{opcode, 0, 0, 0, 0};
    std::memcpy(&bytes[1], &displacement, 4);
    return bytes;
}

} // namespace sim
