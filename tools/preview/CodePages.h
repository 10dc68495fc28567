// The conversions between bytes and the characters they stand for: the bytes of Windows' ANSI
// code page, in which the plugin reads the settings file and opens its files, and the UTF-8 of
// the preview's output. Reading, output and the scratch folder all take them from here, and only
// CodePages.cpp asks Windows for them, so that the reading and the checks of settings files also
// build natively, with a model of code page 1252 in its place (fuzz/CodePageModel.cpp).
// Characters are UTF-16 code units, as Windows' wide functions take them.
#pragma once

#include <string>
#include <string_view>

namespace preview {

// Bytes of the ANSI code page as the characters they show.
std::wstring FromCodePage(std::string_view bytes);

// Text in the ANSI code page, as Windows converts it for a program's ANSI functions; `lost` tells
// whether a character had no place in the code page (Windows gives '?' or a look-alike for it).
std::string ToCodePage(std::wstring_view text, bool* lost = nullptr);

// Between the characters and UTF-8; bytes that form no UTF-8 become U+FFFD, and so does half a
// surrogate pair on the way back.
std::string Utf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view bytes);

// Bytes of another code page, such as 1251, as the characters they show there, in UTF-8.
std::string ShownInCodePage(std::string_view bytes, unsigned codePage);

// The number of Windows' ANSI code page, such as 1252.
unsigned AnsiCodePage();

// Bytes of the ANSI code page as the characters they show, in UTF-8.
inline std::string Shown(std::string_view bytes) {
    return Utf8(FromCodePage(bytes));
}

// "code page 1252, Windows' ANSI code page here".
inline std::string CodePageName() {
    return "code page " + std::to_string(AnsiCodePage()) + ", Windows' ANSI code page here";
}

} // namespace preview
