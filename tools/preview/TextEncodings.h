// How the game shows the bytes of a text: each as one character of the code page, with no
// conversion. A text saved as UTF-8 then shows two or three characters for each letter beyond
// ASCII, and a character that the code page has no place for reaches the plugin as another one.
#pragma once

#include <string>
#include <string_view>

namespace preview {

// The fix for a settings file in another encoding than the game's code page.
inline constexpr const char* SaveAsAnsi =
    "Save the file as ANSI (in Notepad: Save as, Encoding \"ANSI\"), in the code page of the "
    "game's language";

// "code page 1252, Windows' ANSI code page here".
std::string CodePageName();

// When the text holds bytes of 0x80 and above that form valid UTF-8: what the game shows of it
// and what was meant. Empty otherwise.
std::string MisreadUtf8(std::string_view text);

// The characters of the text that the code page has no place for, and what the plugin gets for
// each: "U+0416 as ?". Empty when the code page holds them all.
std::string LostCharacters(std::wstring_view text);

} // namespace preview
