// A settings file as a profile reader reads it: its encoding, then its sections and keys line by
// line, each section and key found by its name as the reader finds it. One line scanner reads for
// both readers, Windows' and Wine's, and takes the way of the given reading policy at the points
// where they part ways (ReadingPolicies.h); it notes each line where the other reader would read
// otherwise.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ReadingPolicies.h"

namespace preview {

enum class Encoding {
    CodePage,     // no byte-order mark: bytes in the code page of Windows (ANSI)
    Utf8WithMark, // starts with EF BB BF
    Utf16Le,      // starts with FF FE: Notepad's "Unicode"
    Utf16Be,      // starts with FE FF
};

// Where a file holds one of the points of Divergence: the first line of it (0 for the file as a
// whole) and how many lines do.
struct DivergentLines {
    int first = 0;
    std::size_t count = 0;
};

struct IniKey {
    int line;
    std::wstring_view name; // blanks around it dropped
    bool hasValue;          // false for a line without '='
    std::wstring_view
        value;           // after the first '=', blanks around it dropped, as the reader keeps it
    std::size_t written; // the value's length in the file, before a reader wraps a long one
};

struct IniSection {
    int line; // 0 for the keys above the first section header
    std::wstring_view name;
    std::vector<IniKey> keys;
    bool closed = true;    // false for a header without ], which Windows takes for one all the same
    std::size_t first = 0; // the first section of the same name, which alone is read
};

// The reader ignores the case of ASCII letters only.
inline wchar_t AsciiLower(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// Names as the reader compares them: in any case, and only up to a NUL character.
bool SameIniName(std::wstring_view a, std::wstring_view b);
struct IniNameHash {
    std::size_t operator()(std::wstring_view name) const;
};
struct SameIniNames {
    bool operator()(std::wstring_view a, std::wstring_view b) const { return SameIniName(a, b); }
};

// An IniFile's names and values point into its own text, so it stays where it was read: it can be
// neither copied nor moved.
struct IniFile {
    IniFile(const std::string& bytes, const ReadingPolicy& policy);
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const ReadingPolicy& policy;
    Encoding encoding = Encoding::CodePage;
    std::wstring text; // the file decoded; the names and values point into it
    int lines = 0;
    bool holdsNul = false;         // a NUL character, which no text file holds
    bool utf16WithoutMark = false; // every second byte NUL: UTF-16 saved without a byte-order mark
    std::vector<IniSection> sections; // the first holds the keys above any section header
    std::array<DivergentLines, DivergenceKinds> divergences{}; // by Divergence
    // The first section of each name, by its index in sections.
    std::unordered_map<std::wstring_view, std::size_t, IniNameHash, SameIniNames> firstSections;
};

inline IniFile ReadIni(const std::string& bytes, const ReadingPolicy& policy) {
    return IniFile(bytes, policy);
}

// The section and key that the reader finds for a name, given in the ANSI code page as the
// plugin asks for it: the first of that name. Null for none.
const IniSection* FindSection(const IniFile& file, std::string_view section);
const IniKey* FindKey(const IniFile& file, std::string_view section, std::string_view key);

} // namespace preview
