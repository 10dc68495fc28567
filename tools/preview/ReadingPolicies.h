// Windows' profile reader, with which the plugin reads its settings file in the game, and Wine's,
// with which it reads the file when the preview itself runs under Wine, read a file alike but at
// the points of Divergence. A reading policy is one reader's way at each of those points: the line
// scanner (IniFile.cpp) reads everything else alike for both and asks its policy only there. Both
// ways of every point, and the words in which the preview tells a mod author of the difference,
// are in ReadingPolicies.cpp and nowhere else.
//
// Where no result measured on Windows tells how Windows reads (a quoted value that fills the
// reader's buffer, a line without '=', line ends of a CR or an LF alone, NUL characters, how a
// value becomes an integer), both policies read as Wine does, which was checked under Wine only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace preview {

enum class Divergence {
    Utf8Mark,             // a file that starts with the UTF-8 byte-order mark
    Utf16BigEndian,       // a file that starts with the big-endian UTF-16 byte-order mark
    HeaderWithoutBracket, // a line that starts with [ and holds no ]
    BracketsInHeader,     // a line that starts with [ and holds more than one ]
    LongValue,            // a value of LongValueWrap characters or more
};
inline constexpr std::size_t DivergenceKinds = 5;

// Windows keeps the length of a value in 16 bits.
inline constexpr std::size_t LongValueWrap = 65536;

// A reader's way at each point, in the order of Divergence.
struct ReadingPolicy {
    // The characters of a file that starts with the UTF-8 mark, from its bytes, the mark included.
    std::wstring (*utf8Marked)(std::string_view bytes);
    // The same for the big-endian UTF-16 mark; none for a reader that does not understand it.
    std::wstring (*utf16BigEndian)(std::string_view bytes);
    // Where the name of a section ends in a line that starts with [ and holds no ] (the line
    // trimmed of blanks); npos when the line is no section header.
    std::size_t (*unclosedNameEnd)(std::wstring_view line);
    // The same in a line that holds a ].
    std::size_t (*nameEnd)(std::wstring_view line);
    // How many characters of a value of `length` characters the reader hands back, before it cuts
    // them to its buffer.
    std::size_t (*valueLength)(std::size_t length);
    // Whether the section name "" finds the keys above the first section header. The plugin never
    // asks for it, so no preview needs to tell of it.
    bool keysAboveHeadersNamed;
};

extern const ReadingPolicy WindowsReading;
extern const ReadingPolicy WineReading;

// The reader whose way a file read with the policy is compared with: the other one.
const ReadingPolicy& OtherReading(const ReadingPolicy& policy);

// How Wine's reader reads otherwise than Windows' at the point, in the preview's words.
std::string HowWineReadsOtherwise(Divergence point);

// The characters of UTF-16 bytes behind their two-byte mark; a last odd byte is read as a
// character of its own.
std::wstring DecodeUtf16(std::string_view bytes, bool bigEndian);

} // namespace preview
