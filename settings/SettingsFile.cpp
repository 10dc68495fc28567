/*
 * Fills the global Settings and MessagePool from the settings file through the Windows profile
 * functions and writes the outcome to the log. Settings must hold its built-in values before
 * LoadSettings runs, because texts and flags offer their current value as the default. LogSettings
 * reads only these globals, so it shows what loading left in them.
 */
#include "SettingsFile.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <windows.h>

#include "DebugLog.h"
#include "FormatText.h"
#include "LogTexts.h"
#include "MessageDraw.h"
#include "Settings.h"

namespace {

// One text value, cut by the reader to its first MaxSettingLength bytes.
struct TextValue {
    // One byte beyond the longest text holds the terminator: 599 + 1 = 600.
    char text[MaxSettingLength + 1];
};

TextValue ReadText(const char* section, const char* key, const char* fallback) {
    TextValue value;
    GetPrivateProfileStringA(section, key, fallback, value.text, sizeof value.text,
                             SettingsFilePath);
    return value;
}

// Each key of the Main section read in its own way, with the value it holds as the default
// where its kind says so; false when memory for a text ran out.
bool ReadMainKey(const MainKey<ByteString>& key) {
    switch (key.kind) {
    case SettingKind::Text: {
        ByteString& setting = Settings.*key.text;
        // The text is read into a buffer of its own because the setting's bytes serve as the
        // default during the call.
        const TextValue value = ReadText(MainSection, key.name, setting.c_str());
        return setting.Assign(value.text);
    }
    case SettingKind::KeyCode:
        // Base 0 lets the prefix choose the notation: "0x2A" and "42" both give 42, and text that
        // is no number gives 0.
        Settings.*key.keyCode = static_cast<std::int32_t>(
            std::strtol(ReadText(MainSection, key.name, KeyCodeDefault).text, nullptr, 0));
        return true;
    case SettingKind::Flag:
        bool& flag = Settings.*key.flag;
        flag = GetPrivateProfileIntA(MainSection, key.name, flag ? 1 : 0, SettingsFilePath) != 0;
        return true;
    }
    return true;
}

void LogSetting(const MainKey<ByteString>& key) {
    const char* format = SettingLineFormat(key.kind);
    switch (key.kind) {
    case SettingKind::Text:
        LogMessage(format, key.name, (Settings.*key.text).c_str());
        break;
    case SettingKind::KeyCode:
        LogMessage(format, key.name, static_cast<unsigned>(Settings.*key.keyCode));
        break;
    case SettingKind::Flag:
        LogMessage(format, key.name, Settings.*key.flag ? 1 : 0);
        break;
    }
}

} // namespace

bool LoadSettings() {
    for (const MainKey<ByteString>& key : MainKeys<ByteString>) {
        if (!ReadMainKey(key)) {
            return false;
        }
    }
    if (Settings.PickRandomMessage) {
        SeedMessageDraw(static_cast<std::uint32_t>(std::time(nullptr)));
        if (!LoadMessagePool()) {
            return false;
        }
        // Turning the choice off keeps an empty pool from counting as something to draw from.
        if (MessagePool.empty()) {
            LogMessage(LogText::NoMessagesToPick);
            Settings.PickRandomMessage = false;
        }
    }
    return true;
}

bool LoadMessagePool() {
    for (int n = 1; n <= PoolKeys; ++n) {
        char key[16];
        FormatText(key, sizeof key, PoolKeyFormat, n);
        const TextValue value = ReadText(PoolSection, key, "");
        // A missing key reads as empty too, so gaps close up: Message01 and Message03 alone become
        // entries 0 and 1.
        if (value.text[0] != '\0' && !MessagePool.Append(value.text)) {
            return false;
        }
    }
    return true;
}

void LogSettings() {
    LogMessage(LogText::SettingsBlockStart);
    for (const MainKey<ByteString>& key : MainKeys<ByteString>) {
        LogSetting(key);
    }
    if (Settings.PickRandomMessage) {
        LogMessage(LogText::MessagesLoaded, static_cast<int>(MessagePool.size()));
    }
    LogMessage(LogText::SettingsBlockEnd);
}
