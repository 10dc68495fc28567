/*
 * Builds each odd settings file in memory as a byte string, the same on every call, and leaves
 * writing it to the caller.
 */
#include "OddSettingsFiles.h"

#include <cstdio>

#include "Texts.h"

namespace testing_files {

std::string Garbage(std::size_t length, std::uint32_t seed) {
    std::string bytes;
    bytes.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        // Unsigned arithmetic wraps at 32 bits by definition. The byte comes from high bits
        // because the low bits of such a generator repeat after few steps.
        seed = seed * 1103515245u + 12345u;
        bytes += static_cast<char>(seed >> 23);
    }
    return bytes;
}

std::string BinaryGarbage() {
    return Garbage(256 * 1024, 1);
}

std::string NoSections() {
    return "Message=%n%n no section\r\nFallbackMessage=%s\r\nDetailedLog=1\r\n"
           "PickRandomMessage=1\r\nMessage01=no pool section\r\n";
}

std::string Utf8ByteOrderMark() {
    using testing_texts::Repeated;
    // At 300 times three bytes and 400 times two, both long values pass 599 bytes, and a cut at
    // that length falls inside a character in each.
    return "\xEF\xBB\xBF[Main]\r\nMessage=%n caf\xC3\xA9 {item name}\r\nFallbackMessage=" +
           Repeated("\xE2\x82\xAC", 300) + "\r\nDetailedLog=1\r\nPickRandomMessage=1\r\n" +
           "[Random Messages]\r\nMessage01=" + Repeated("\xC3\xA9", 400) + "\r\n";
}

std::string TenMegabytes() {
    constexpr std::size_t TenMiB = 10u << 20;
    std::string file = std::string("[Main]\r\nMessage=") + FormatDirectives + " at the start\r\n";
    file.reserve(TenMiB + 256);
    // Stops with the first line that reaches 10 MiB, so the keys added after the loop lie beyond
    // that mark.
    for (int n = 0; file.size() < TenMiB; ++n) {
        char line[96];
        // Each doubled percent sign writes a single one, so the lines hold a literal %n%s.
        std::snprintf(line, sizeof line,
                      "Filler%07d=%%n%%s a value that fills the main section\r\n", n);
        file += line;
    }
    return file + "DetailedLog=1\r\nPickRandomMessage=1\r\n[Random Messages]\r\n" +
           "Message99=at the end\r\n";
}

} // namespace testing_files
