// What the profile functions hand back for a key of a settings file, read as IniFile.h reads it:
// GetPrivateProfileStringA's text in the ANSI code page, cut to the caller's buffer, and
// GetPrivateProfileIntA's number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "IniFile.h"

namespace preview {

// A value with one pair of quotes around it dropped, and cut at a NUL character, as the reader
// hands it back when it is not too long.
std::wstring_view Unquoted(std::wstring_view value);

// What GetPrivateProfileStringA hands back with a buffer of `size` bytes.
std::string ReadText(const IniFile& file, std::string_view section, std::string_view key,
                     std::string_view fallback, std::size_t size);
// The same for a key already found (null for none).
std::string TextOf(const IniKey* key, std::string_view fallback, std::size_t size);

// GetPrivateProfileIntA reads the value as text into a buffer of this many characters first, so
// that it takes only the first IntegerBuffer - 1 characters of a longer one (checked under Wine
// only).
inline constexpr std::size_t IntegerBuffer = 30;

// What GetPrivateProfileIntA hands back.
std::uint32_t ReadInteger(const IniFile& file, std::string_view section, std::string_view key,
                          int fallback);

// How the reader turns a value into an integer: blanks, a sign, digits in the base that a prefix
// gives (0x hexadecimal, 0o octal, 0b binary, else decimal), up to the first other character.
// `used` is how many characters it took; 0 when there is no digit.
std::uint32_t ProfileInteger(std::wstring_view text, std::size_t& used);

} // namespace preview
