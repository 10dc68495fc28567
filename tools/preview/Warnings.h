// The store of the warnings about one settings file, which every check adds to: all of them
// counted, the shown ones kept, and at the end the texts in the order of the file's lines.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace preview {

// Warnings about what the player sees are all given; of each kind of warning about lines
// (unknown keys, say), the first MaxWarnings, and then how many more there are.
inline constexpr std::size_t MaxWarnings = 50;

// What a warning is about. The warnings about what the player sees come from the few texts and
// the key, or stand for the whole file, and are all shown (Seen). The other kinds are about lines,
// which may come in any number.
enum class Kind {
    Seen,
    UnknownKey,
    UnknownSection,
    KeyGivenAgain,
    SectionGivenAgain,
    HashLine,
    NoKeyLine,
    OutsideSection,
    UnreadPoolKey,
    PoolKeyInMain,
};
inline constexpr std::size_t Kinds = 10;

struct Warning {
    int line;               // 0: none
    std::string text;       // in the ANSI code page, as the checks quote the file
    std::string shown = {}; // in UTF-8, behind the text: characters of other code pages
};

struct Warnings {
    std::vector<Warning> kept;
    std::array<std::size_t, Kinds> counts{};

    void Add(int line, std::string text, Kind kind = Kind::Seen, std::string shown = {});
    // Whether a further warning of the kind is left out: then it is only counted, and need not be
    // made at all.
    bool Full(Kind kind) const;
    void Count(Kind kind);
};

// The warnings in the order of the file's lines, each starting with "line N: " when it belongs to
// a line; then for each kind of which some were left out, how many. In UTF-8.
std::vector<std::string> WarningTexts(Warnings& warnings);

} // namespace preview
