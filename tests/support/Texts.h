// Texts that tests make up as input: pieces repeated, the keys of a settings file's pool, a text
// saved in UTF-16.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace testing_texts {

// The piece, `times` times in a row.
inline std::string Repeated(const std::string& piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// The key of the pool's entry n in a settings file: "Message01" to "Message99".
inline std::string PoolKey(int n) {
    char key[16];
    std::snprintf(key, sizeof key, "Message%02d", n);
    return key;
}

// The text in UTF-16 behind its byte-order mark: little-endian, as Notepad saves "Unicode", or
// big-endian, as it saves "UTF-16 BE".
inline std::string Utf16(std::wstring_view text, bool bigEndian = false) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const wchar_t c : text) {
        const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8 & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

} // namespace testing_texts
