// The settings file as the Windows profile reader reads it for the plugin: its encoding, its
// sections and keys line by line, and the value the reader hands back for each key the plugin asks
// for. The preview's warnings are made from this reading, so that they tell what the game reads.
//
// Under Wine the plugin reads the file with Wine's reader, which reads it the same way but in the
// few points that Divergence lists. Both readings are modelled: the game's, and the one of the
// preview's own run under Wine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Settings.h"

namespace preview {

enum class Reader { Windows, Wine };

enum class Encoding {
    CodePage,     // no byte-order mark: bytes in the code page of Windows (ANSI)
    Utf8WithMark, // starts with EF BB BF
    Utf16Le,      // starts with FF FE: Notepad's "Unicode"
    Utf16Be,      // starts with FE FF
};

// The points in which Wine's reader reads a file otherwise than Windows' reader.
enum class Divergence {
    Utf8Mark,             // Windows reads the mark as three characters of line 1; Wine skips it
                          // and decodes the file as UTF-8
    Utf16BigEndian,       // Windows does not understand the file and reads no key; Wine decodes it
    HeaderWithoutBracket, // "[Main": Windows opens a section named up to the end of the line,
                          // Wine takes the line for a key without a value
    BracketsInHeader,     // "[Main] ; [x]": Windows ends the name at the first ], Wine at the last
    LongValue,            // a value of LongValueWrap characters or more: Windows hands it back with
                          // its length taken modulo LongValueWrap, Wine cuts it to the buffer
};
inline constexpr std::size_t DivergenceKinds = 5;

// Windows keeps the length of a value in 16 bits.
inline constexpr std::size_t LongValueWrap = 65536;

// Where a file holds one of the points: the first line of it (0 for the file as a whole) and how
// many lines do.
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
    std::size_t written; // the value's length in the file, before Windows wraps a long one
};

struct IniSection {
    int line; // 0 for the keys above the first section header
    std::wstring_view name;
    std::vector<IniKey> keys;
    bool closed = true; // false for a header without ], which Windows takes for one all the same
};

// An IniFile's names and values point into its own text, so it stays where it was read: it can be
// neither copied nor moved.
struct IniFile {
    IniFile(const std::string& bytes, Reader reader);
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    Reader reader;
    Encoding encoding = Encoding::CodePage;
    std::wstring text; // the file decoded; the names and values point into it
    int lines = 0;
    bool holdsNul = false;         // a NUL character, which no text file holds
    bool utf16WithoutMark = false; // every second byte NUL: UTF-16 saved without a byte-order mark
    std::vector<IniSection> sections; // the first holds the keys above any section header
    std::array<DivergentLines, DivergenceKinds> divergences{}; // by Divergence
};

inline IniFile ReadIni(const std::string& bytes, Reader reader) {
    return IniFile(bytes, reader);
}

// Names compared as the reader compares them: in any case, and only up to a NUL character.
bool SameName(std::wstring_view stored, std::string_view asked);

// The section and key that the reader finds for a name: the first of that name. Null for none.
const IniSection* FindSection(const IniFile& file, std::string_view section);
const IniKey* FindKey(const IniFile& file, std::string_view section, std::string_view key);

// A value with one pair of quotes around it dropped, and cut at a NUL character, as the reader
// hands it back when it is not too long.
std::wstring_view Unquoted(std::wstring_view value);

// Text in the code page of Windows, as the reader hands it to the plugin; `lost` tells whether a
// character had no place in the code page (the reader gives '?' or a look-alike for it).
std::string ToCodePage(std::wstring_view text, bool* lost = nullptr);
std::wstring FromCodePage(std::string_view text);
// Bytes in the given code page (CP_ACP, CP_UTF8, ...) as the characters they stand for.
std::wstring Decode(std::string_view bytes, unsigned codePage);

// What GetPrivateProfileStringA hands back with a buffer of `size` bytes.
std::string ReadText(const IniFile& file, std::string_view section, std::string_view key,
                     std::string_view fallback, std::size_t size);
// What GetPrivateProfileIntA hands back.
std::uint32_t ReadInteger(const IniFile& file, std::string_view section, std::string_view key,
                          int fallback);
// How the reader turns a value into an integer: blanks, a sign, digits in the base that a prefix
// gives (0x hexadecimal, 0o octal, 0b binary, else decimal), up to the first other character.
// `used` is how many characters it took; 0 when there is no digit.
std::uint32_t ProfileInteger(std::wstring_view text, std::size_t& used);

// One message of the pool and the key it was read from.
struct PoolEntry {
    std::string key, text;
    bool operator==(const PoolEntry&) const = default;
};

// What the plugin's load reads from the file: every key of the Main section, and the pool when
// random choice is on (before the load turns it off for an empty pool).
struct PluginReading : MainSettings<std::string> {
    std::vector<PoolEntry> pool;
    bool operator==(const PluginReading&) const = default;
};
PluginReading ReadAsThePlugin(const IniFile& file);

// The key's line in the settings block, as the plugin would write it for this reading.
std::string SettingLine(const PluginReading& reading, const MainKey<std::string>& key);

// The non-empty values of Message01 to Message99, as the load reads them into the pool.
std::vector<PoolEntry> ReadPool(const IniFile& file);

} // namespace preview
