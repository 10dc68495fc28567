#include "SettingsReading.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <windows.h>

#include "Settings.h"
#include "SettingsFile.h"

namespace preview {
namespace {

// The reader's blanks: space, tab, the line ends, vertical tab, form feed, and ^Z.
bool IsBlank(wchar_t c) {
    return c == L' ' || (c >= L'\t' && c <= L'\r') || c == 0x1A;
}

std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Two bytes a character; a last odd byte is read as a character of its own.
std::wstring DecodeUtf16(const std::string& bytes, bool bigEndian) {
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

bool StartsWith(const std::string& bytes, std::string_view mark) {
    return bytes.compare(0, mark.size(), mark) == 0;
}

wchar_t Lower(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

void Note(IniFile& file, Divergence divergence, int line) {
    DivergentLines& lines = file.divergences[static_cast<std::size_t>(divergence)];
    if (lines.count++ == 0) {
        lines.first = line;
    }
}

// Without a byte-order mark, an ASCII text saved as UTF-16 has a NUL in every second byte, and
// the reader reads it byte by byte.
bool LooksLikeUtf16(const std::string& bytes) {
    if (bytes.size() < 4) {
        return false;
    }
    for (const std::size_t zero : {std::size_t{1}, std::size_t{0}}) {
        std::size_t ascii = 0;
        bool zeros = true;
        for (std::size_t i = 0; i + 1 < bytes.size() && zeros; i += 2) {
            const auto other = static_cast<unsigned char>(bytes[i + 1 - zero]);
            zeros = bytes[i + zero] == '\0';
            ascii += other != 0 && other < 0x80;
        }
        if (zeros && 2 * ascii >= bytes.size() / 2) {
            return true;
        }
    }
    return false;
}

// The text of the file as the reader decodes it. Windows reads a UTF-8 byte-order mark as three
// characters of the code page and does not understand a big-endian UTF-16 file at all.
void DecodeFile(const std::string& bytes, IniFile& file) {
    const bool windows = file.reader == Reader::Windows;
    if (bytes.size() >= 3 && StartsWith(bytes, "\xEF\xBB\xBF")) {
        file.encoding = Encoding::Utf8WithMark;
        Note(file, Divergence::Utf8Mark, 1);
        file.text =
            windows ? Decode(bytes, CP_ACP) : Decode(std::string_view(bytes).substr(3), CP_UTF8);
    } else if (bytes.size() >= 2 && StartsWith(bytes, "\xFF\xFE")) {
        file.encoding = Encoding::Utf16Le;
        file.text = DecodeUtf16(bytes, false);
    } else if (bytes.size() >= 2 && StartsWith(bytes, "\xFE\xFF")) {
        file.encoding = Encoding::Utf16Be;
        Note(file, Divergence::Utf16BigEndian, 0);
        if (!windows) {
            file.text = DecodeUtf16(bytes, true);
        }
    } else {
        file.text = Decode(bytes, CP_ACP);
        file.utf16WithoutMark = LooksLikeUtf16(bytes);
    }
    file.holdsNul = file.text.find(L'\0') != std::wstring::npos;
}

// A line that starts with '[': the section it opens, if the reader takes it for a header. Wine
// needs a ] and ends the name at the last one; Windows ends it at the first, or at the end of the
// line when there is none.
bool ReadHeader(std::wstring_view line, int number, IniFile& file) {
    const std::size_t first = line.find(L']'), last = line.rfind(L']');
    if (first == std::wstring_view::npos) {
        Note(file, Divergence::HeaderWithoutBracket, number);
    } else if (first != last) {
        Note(file, Divergence::BracketsInHeader, number);
    }
    if (file.reader == Reader::Wine && last == std::wstring_view::npos) {
        return false;
    }
    const std::size_t end = file.reader == Reader::Wine ? last : std::min(first, line.size());
    file.sections.push_back(
        {number, Trim(line.substr(1, end - 1)), {}, first != std::wstring_view::npos});
    return true;
}

// A line that is no header: a key, with or without a value.
void ReadKey(std::wstring_view line, int number, IniFile& file) {
    const std::size_t equals = line.find(L'=');
    if (equals == std::wstring_view::npos) {
        file.sections.back().keys.push_back({number, line, false, {}, 0});
        return;
    }
    std::wstring_view value = Trim(line.substr(equals + 1));
    const std::size_t written = value.size();
    if (written >= LongValueWrap) {
        Note(file, Divergence::LongValue, number);
        if (file.reader == Reader::Windows) {
            value = value.substr(0, written % LongValueWrap);
        }
    }
    file.sections.back().keys.push_back(
        {number, Trim(line.substr(0, equals)), true, value, written});
}

} // namespace

IniFile::IniFile(const std::string& bytes, Reader reader) : reader(reader) {
    DecodeFile(bytes, *this);

    // A line ends at CR, LF or CR LF.
    const std::wstring_view all = text;
    sections.push_back({0, {}, {}});
    std::size_t start = 0;
    for (int number = 1; start < all.size() || (start == all.size() && number == 1); ++number) {
        std::size_t end = all.find_first_of(L"\r\n", start);
        if (end == std::wstring_view::npos) {
            end = all.size();
        }
        const std::wstring_view line = Trim(all.substr(start, end - start));
        start = end + (all.compare(end, 2, L"\r\n") == 0 ? 2 : 1);
        lines = number;
        if (line.empty() || line[0] == L';') {
            continue;
        }
        if (line[0] != L'[' || !ReadHeader(line, number, *this)) {
            ReadKey(line, number, *this);
        }
    }
}

bool SameName(std::wstring_view stored, std::string_view asked) {
    stored = stored.substr(0, stored.find(L'\0'));
    if (stored.size() != asked.size()) {
        return false;
    }
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (Lower(stored[i]) != Lower(static_cast<unsigned char>(asked[i]))) {
            return false;
        }
    }
    return true;
}

const IniSection* FindSection(const IniFile& file, std::string_view section) {
    // The keys above the first header are in a section without a name, which no name asks for.
    for (std::size_t i = 1; i < file.sections.size(); ++i) {
        if (SameName(file.sections[i].name, section)) {
            return &file.sections[i];
        }
    }
    return nullptr;
}

const IniKey* FindKey(const IniFile& file, std::string_view section, std::string_view key) {
    const IniSection* found = FindSection(file, section);
    if (!found) {
        return nullptr;
    }
    for (const IniKey& k : found->keys) {
        if (SameName(k.name, key)) {
            return &k;
        }
    }
    return nullptr;
}

std::wstring_view Unquoted(std::wstring_view value) {
    value = value.substr(0, value.find(L'\0'));
    if (value.size() >= 2 && (value[0] == L'"' || value[0] == L'\'') && value.back() == value[0]) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

namespace {

// The reader's copy of a value into a buffer of `size` characters. It drops the closing quote
// only when the value fits, and then takes off the last character that it copied: a quoted value
// that fills the buffer exactly loses its last character.
std::wstring CopyEntry(std::wstring_view value, std::size_t size) {
    value = value.substr(0, value.find(L'\0'));
    bool quoted = false;
    if (value.size() >= 2 && (value[0] == L'"' || value[0] == L'\'') && value.back() == value[0]) {
        quoted = true;
        value.remove_prefix(1);
    }
    std::wstring copied(value.substr(0, size - 1));
    if (quoted && size >= value.size() && !copied.empty()) {
        copied.pop_back();
    }
    return copied;
}

std::wstring ReadWide(const IniFile& file, std::string_view section, std::string_view key,
                      std::wstring_view fallback, std::size_t size) {
    const IniKey* found = FindKey(file, section, key);
    return CopyEntry(found && found->hasValue ? found->value : fallback, size);
}

} // namespace

std::string ToCodePage(std::wstring_view text, bool* lost) {
    BOOL defaulted = FALSE;
    std::string bytes;
    if (std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x80; })) {
        bytes.assign(text.begin(), text.end()); // ASCII is the same in every code page
    } else {
        const int length = WideCharToMultiByte(
            CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
        bytes.resize(static_cast<std::size_t>(length));
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                            length, nullptr, &defaulted);
        // Look-alikes ("best fit") count as lost too: what comes back differs from what was read.
        defaulted = defaulted || Decode(bytes, CP_ACP) != text;
    }
    if (lost) {
        *lost = defaulted;
    }
    return bytes;
}

std::wstring Decode(std::string_view bytes, unsigned codePage) {
    if (bytes.empty()) {
        return {};
    }
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), length);
    return text;
}

std::wstring FromCodePage(std::string_view text) {
    return Decode(text, CP_ACP);
}

std::string ReadText(const IniFile& file, std::string_view section, std::string_view key,
                     std::string_view fallback, std::size_t size) {
    std::string text = ToCodePage(ReadWide(file, section, key, FromCodePage(fallback), size));
    if (text.size() > size - 1) {
        text.resize(size - 1);
    }
    return text;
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
        const wchar_t c = Lower(text[i]);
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
    // The reader reads the value as text into a buffer of 30 characters first.
    const std::wstring text = ReadWide(file, section, key, L"", 30);
    if (text.empty()) {
        return static_cast<std::uint32_t>(fallback);
    }
    std::size_t used = 0;
    return ProfileInteger(text, used);
}

namespace {

// A key of the Main section as the plugin reads it (SettingsFile.cpp): the same reader's calls,
// with the same defaults.
void ReadMainKey(const IniFile& file, const MainKey<std::string>& key, PluginReading& reading) {
    const auto text = [&](std::string_view fallback) {
        return ReadText(file, MainSection, key.name, fallback, MaxSettingLength + 1);
    };
    switch (key.kind) {
    case SettingKind::Text:
        reading.*key.text = text(reading.*key.text);
        break;
    case SettingKind::KeyCode:
        reading.*key.keyCode =
            static_cast<std::int32_t>(std::strtol(text(KeyCodeDefault).c_str(), nullptr, 0));
        break;
    case SettingKind::Flag:
        bool& flag = reading.*key.flag;
        flag = ReadInteger(file, MainSection, key.name, flag ? 1 : 0) != 0;
        break;
    }
}

} // namespace

PluginReading ReadAsThePlugin(const IniFile& file) {
    PluginReading reading; // the built-in values, as the plugin holds them before it reads
    for (const MainKey<std::string>& key : MainKeys<std::string>) {
        ReadMainKey(file, key, reading);
    }
    if (reading.PickRandomMessage) {
        reading.pool = ReadPool(file);
    }
    return reading;
}

std::string SettingLine(const PluginReading& reading, const MainKey<std::string>& key) {
    const char* format = SettingLineFormat(key.kind);
    const auto line = [&](auto value) {
        std::string text(std::snprintf(nullptr, 0, format, key.name, value), '\0');
        std::snprintf(text.data(), text.size() + 1, format, key.name, value);
        return text;
    };
    switch (key.kind) {
    case SettingKind::Text:
        return line((reading.*key.text).c_str());
    case SettingKind::KeyCode:
        return line(static_cast<unsigned>(reading.*key.keyCode));
    case SettingKind::Flag:
        break;
    }
    return line(reading.*key.flag ? 1 : 0);
}

std::vector<PoolEntry> ReadPool(const IniFile& file) {
    std::vector<PoolEntry> pool;
    for (int n = 1; n <= PoolKeys; ++n) {
        char key[16];
        std::snprintf(key, sizeof key, PoolKeyFormat, n);
        std::string entry = ReadText(file, PoolSection, key, "", MaxSettingLength + 1);
        if (!entry.empty()) {
            pool.push_back({key, std::move(entry)});
        }
    }
    return pool;
}

} // namespace preview
