// The plugin's reading of a settings file (settings/SettingsFile.cpp) on the preview's reader.
#include "PluginReading.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "ProfileReader.h"
#include "SettingsFile.h"

namespace preview {
namespace {

constexpr std::size_t TextBuffer = MaxSettingLength + 1;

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
