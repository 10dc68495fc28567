// The checks of a settings file's encoding. The game shows each byte of a text as one character
// of the code page, with no conversion: a text saved as UTF-8 shows two or three characters for
// each letter beyond ASCII, a character that the code page has no place for reaches the plugin as
// another one, a UTF-8 byte-order mark is three characters of line 1 to Windows, and a file in
// UTF-16 without a mark or in big-endian UTF-16 gives the game nothing.
#pragma once

#include <optional>
#include <string>

#include "IniFile.h"
#include "Warnings.h"

namespace preview {

// The one warning for a file whose encoding keeps the game from reading any key of it.
std::optional<std::string> UnreadableEncoding(const IniFile& file);

// Windows reads a UTF-8 byte-order mark as three characters of line 1, in front of its text.
struct MarkOnLine1 {
    bool present = false;
    std::string line1;         // the text of line 1 behind the mark
    bool hidesSection = false; // line 1 is a section header, which the mark turns into none
    bool hidesNothing = false; // line 1 is empty or a comment, which the mark turns into a line
                               // that the reader ignores as well
};
MarkOnLine1 ReadMarkOnLine1(const IniFile& file);

// The mark tells that the file is saved as UTF-8, whatever line 1 holds.
void WarnOfMark(const MarkOnLine1& mark, Warnings& warnings);

// A text value, in the bytes that the plugin gets: whether they are UTF-8, and which characters
// of the file the code page has no place for (`lost`, as the conversion told).
void CheckTextEncoding(const IniKey& key, const std::string& label, const std::string& value,
                       bool lost, Warnings& warnings);

} // namespace preview
