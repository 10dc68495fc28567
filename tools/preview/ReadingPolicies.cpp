// The two readers' ways at each point where they part ways, Windows' first, and how the preview
// tells of the difference.
#include "ReadingPolicies.h"

#include "CodePages.h"

namespace preview {
namespace {

// A UTF-8 byte-order mark: Windows reads it as three characters of line 1, in the code page like
// every other byte of the file; Wine skips it and decodes the file as UTF-8.
std::wstring WindowsUtf8Marked(std::string_view bytes) {
    return FromCodePage(bytes);
}
std::wstring WineUtf8Marked(std::string_view bytes) {
    return FromUtf8(bytes.substr(3));
}
constexpr const char* Utf8MarkWords =
    "Wine skips the UTF-8 byte-order mark and decodes the file as UTF-8; Windows reads the mark as "
    "part of line 1 and the file byte by byte";

// A big-endian UTF-16 file: Windows does not understand it and reads no key of it; Wine does.
std::wstring WindowsUtf16BigEndian(std::string_view) {
    return {};
}
std::wstring WineUtf16BigEndian(std::string_view bytes) {
    return DecodeUtf16(bytes, true);
}
constexpr const char* Utf16BigEndianWords =
    "Wine reads a big-endian UTF-16 file; Windows does not understand it";

// "[Main" without its ]: Windows opens a section named up to the end of the line; to Wine the
// line is a key without a value.
std::size_t WindowsUnclosedNameEnd(std::wstring_view line) {
    return line.size();
}
std::size_t WineUnclosedNameEnd(std::wstring_view) {
    return std::wstring_view::npos;
}
constexpr const char* HeaderWithoutBracketWords =
    "Wine takes a line that starts with [ and has no ] for no section header; Windows opens a "
    "section with it";

// "[Main] ; the settings of [tamsorrel]": Windows ends the name at the first ], Wine at the last.
std::size_t WindowsNameEnd(std::wstring_view line) {
    return line.find(L']');
}
std::size_t WineNameEnd(std::wstring_view line) {
    return line.rfind(L']');
}
constexpr const char* BracketsInHeaderWords =
    "Wine ends a section's name at the last ] of the line; Windows at the first";

// A value of 65,536 characters or more: Windows takes its length modulo 65,536, so that 65,536
// characters give an empty text; Wine hands back the value, which the buffer then cuts.
std::size_t WindowsValueLength(std::size_t length) {
    return length % LongValueWrap;
}
std::size_t WineValueLength(std::size_t length) {
    return length;
}
std::string LongValueWords() {
    const std::string wrap = std::to_string(LongValueWrap);
    return "Wine cuts a value of " + wrap +
           " characters or more to the plugin's buffer; Windows takes its length modulo " + wrap +
           " first";
}

} // namespace

// The keys above the first section header: Windows finds them under no name, Wine under "".
const ReadingPolicy WindowsReading = {WindowsUtf8Marked,      WindowsUtf16BigEndian,
                                      WindowsUnclosedNameEnd, WindowsNameEnd,
                                      WindowsValueLength,     false};
const ReadingPolicy WineReading = {WineUtf8Marked, WineUtf16BigEndian, WineUnclosedNameEnd,
                                   WineNameEnd,    WineValueLength,    true};

const ReadingPolicy& OtherReading(const ReadingPolicy& policy) {
    return &policy == &WindowsReading ? WineReading : WindowsReading;
}

std::string HowWineReadsOtherwise(Divergence point) {
    switch (point) {
    case Divergence::Utf8Mark:
        return Utf8MarkWords;
    case Divergence::Utf16BigEndian:
        return Utf16BigEndianWords;
    case Divergence::HeaderWithoutBracket:
        return HeaderWithoutBracketWords;
    case Divergence::BracketsInHeader:
        return BracketsInHeaderWords;
    case Divergence::LongValue:
        break;
    }
    return LongValueWords();
}

std::wstring DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::wstring text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0u;
        text += static_cast<wchar_t>(bigEndian && i + 1 < bytes.size() ? first << 8 | second
                                                                       : second << 8 | first);
    }
    return text;
}

} // namespace preview
