/*
 * Fills a string from a linear congruential generator that wraps at 32 bits, taking bits 23 to 30
 * of each state.
 */
#include "Garbage.h"

namespace testing_files {

std::string Garbage(std::size_t length, std::uint32_t seed) {
    std::string bytes;
    bytes.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes += static_cast<char>(seed >> 23);
    }
    return bytes;
}

} // namespace testing_files
