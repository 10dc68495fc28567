// Texts that tests make up as input: pieces repeated, the keys of a settings file's pool.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "SettingsFile.h"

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
    std::snprintf(key, sizeof key, PoolKeyFormat, n);
    return key;
}

} // namespace testing_texts
