// The plugin's reading of a settings file (settings/SettingsFile.cpp) on the preview's reader.
#include "PluginReading.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "CodePages.h"
#include "ProfileReader.h"
#include "SettingsFile.h"

namespace preview {
namespace {

constexpr std::size_t TextBuffer = MaxSettingLength + 1;

// A value written so that the reader hands it back exactly: in quotes when it starts or ends
// with a blank or a quote; a value that fills the reader's buffer gets one more character before
// the closing quote, as the reader would take off the last one of the value itself.
std::wstring AsValue(const std::string& bytes) {
    const std::wstring text = FromCodePage(bytes);
    const auto special = [](wchar_t c) {
        return c == L' ' || (c >= L'\t' && c <= L'\r') || c == 0x1A || c == L'"' || c == L'\'';
    };
    if (text.empty() || (!special(text.front()) && !special(text.back()))) {
        return text;
    }
    return L"\"" + text + (text.size() >= MaxSettingLength ? L"x\"" : L"\"");
}

// Lines of a settings file written in UTF-16, so that every character of a value comes back as it
// was read.
std::wstring KeyLine(std::string_view name, const std::wstring& value) {
    return FromCodePage(name) + L"=" + value + L"\r\n";
}

std::wstring SectionLine(std::string_view name) {
    return L"[" + FromCodePage(name) + L"]\r\n";
}

// UTF-16, little-endian, behind its byte-order mark.
std::string AsUtf16File(const std::wstring& lines) {
    std::string bytes = "\xFF\xFE";
    for (const wchar_t c : lines) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8 & 0xFF);
    }
    return bytes;
}

// A key of the Main section as the plugin reads it: the same reader's calls, with the same
// defaults.
void ReadMainKey(const IniFile& file, const MainKey<std::string>& key, PluginReading& reading) {
    const auto text = [&](std::string_view fallback) {
        return ReadText(file, MainSection, key.name, fallback, TextBuffer);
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

std::string SettingsFileOf(const PluginReading& reading) {
    std::wstring lines = SectionLine(MainSection);
    for (const MainKey<std::string>& key : MainKeys<std::string>) {
        switch (key.kind) {
        case SettingKind::Text:
            lines += KeyLine(key.name, AsValue(reading.*key.text));
            break;
        case SettingKind::KeyCode:
            lines += KeyLine(key.name, std::to_wstring(reading.*key.keyCode));
            break;
        case SettingKind::Flag:
            lines += KeyLine(key.name, reading.*key.flag ? L"1" : L"0");
            break;
        }
    }
    lines += SectionLine(PoolSection);
    for (const PoolEntry& entry : reading.pool) {
        lines += KeyLine(entry.key, AsValue(entry.text));
    }
    return AsUtf16File(lines);
}

std::string PoolKey(int n) {
    char key[16];
    std::snprintf(key, sizeof key, PoolKeyFormat, n);
    return key;
}

int PoolNumber(std::wstring_view name) {
    name = name.substr(0, name.find(L'\0'));
    const std::size_t digits = PoolKey(1).size() - 2;
    if (name.size() != digits + 2 || name[digits] < L'0' || name[digits] > L'9' ||
        name[digits + 1] < L'0' || name[digits + 1] > L'9') {
        return 0;
    }
    const int n = (name[digits] - L'0') * 10 + (name[digits + 1] - L'0');
    const std::string key = n >= 1 && n <= PoolKeys ? PoolKey(n) : "";
    return !key.empty() && SameIniName(name, std::wstring(key.begin(), key.end())) ? n : 0;
}

std::vector<PoolEntry> ReadPool(const IniFile& file) {
    // One pass over the section finds the key of each number that the plugin asks for: the first
    // of that name.
    std::array<const IniKey*, PoolKeys + 1> keys{};
    if (const IniSection* section = FindSection(file, PoolSection)) {
        for (const IniKey& key : section->keys) {
            const int n = PoolNumber(key.name);
            if (n && !keys[static_cast<std::size_t>(n)]) {
                keys[static_cast<std::size_t>(n)] = &key;
            }
        }
    }
    std::vector<PoolEntry> pool;
    for (int n = 1; n <= PoolKeys; ++n) {
        std::string entry = TextOf(keys[static_cast<std::size_t>(n)], "", TextBuffer);
        if (!entry.empty()) {
            pool.push_back({PoolKey(n), std::move(entry)});
        }
    }
    return pool;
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

} // namespace preview
