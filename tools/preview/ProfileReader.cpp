// The values that the profile functions hand back, from a file read as IniFile.h reads it.
#include "ProfileReader.h"

#include "CodePages.h"

namespace preview {
namespace {

bool IsQuote(wchar_t c) {
    return c == L'"' || c == L'\'';
}

// The reader's copy of a value into a buffer of `size` characters. It drops the closing quote
// only when the value fits, and then takes off the last character that it copied: a quoted value
// that fills the buffer exactly loses its last character.
std::wstring CopyEntry(std::wstring_view value, std::size_t size) {
    value = value.substr(0, value.find(L'\0'));
    bool quoted = false;
    if (value.size() >= 2 && IsQuote(value[0]) && value.back() == value[0]) {
        quoted = true;
        value.remove_prefix(1);
    }
    std::wstring copied(value.substr(0, size - 1));
    if (quoted && size >= value.size() && !copied.empty()) {
        copied.pop_back();
    }
    return copied;
}

std::wstring WideTextOf(const IniKey* key, std::wstring_view fallback, std::size_t size) {
    return CopyEntry(key && key->hasValue ? key->value : fallback, size);
}

} // namespace

std::wstring_view Unquoted(std::wstring_view value) {
    value = value.substr(0, value.find(L'\0'));
    if (value.size() >= 2 && IsQuote(value[0]) && value.back() == value[0]) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::string TextOf(const IniKey* key, std::string_view fallback, std::size_t size) {
    std::string text = ToCodePage(WideTextOf(key, FromCodePage(fallback), size));
    if (text.size() > size - 1) {
        text.resize(size - 1);
    }
    return text;
}

std::string ReadText(const IniFile& file, std::string_view section, std::string_view key,
                     std::string_view fallback, std::size_t size) {
    return TextOf(FindKey(file, section, key), fallback, size);
}

std::uint32_t ProfileInteger(std::wstring_view text, std::size_t& used) {
    std::size_t i = 0;
    while (i < text.size() && text[i] <= L' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i++] == L'-';
    }
    std::uint32_t base = 10;
    if (i + 1 < text.size() && text[i] == L'0') {
        base = text[i + 1] == L'x' ? 16 : text[i + 1] == L'o' ? 8 : text[i + 1] == L'b' ? 2 : 10;
        i += base == 10 ? 0 : 2;
    }
    const std::size_t digits = i;
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const wchar_t c = AsciiLower(text[i]);
        const std::uint32_t digit = c >= L'0' && c <= L'9' ? static_cast<std::uint32_t>(c - L'0')
                                    : c >= L'a' && c <= L'z'
                                        ? static_cast<std::uint32_t>(c - L'a') + 10
                                        : base;
        if (digit >= base) {
            break;
        }
        value = value * base + digit; // past 32 bits it wraps, as the reader's does
    }
    used = i > digits ? i : 0;
    return negative ? 0u - value : value;
}

std::uint32_t ReadInteger(const IniFile& file, std::string_view section, std::string_view key,
                          int fallback) {
    const std::wstring text = WideTextOf(FindKey(file, section, key), L"", IntegerBuffer);
    if (text.empty()) {
        return static_cast<std::uint32_t>(fallback);
    }
    std::size_t used = 0;
    return ProfileInteger(text, used);
}

} // namespace preview
