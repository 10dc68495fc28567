// Reading the settings file once during load, and the settings block in the log. The file's
// layout is declared once, for the plugin and for the tools that read the same file: its path
// and sections here, the keys of its Main section in Settings.h.
#pragma once

#include "LogTexts.h"
#include "Settings.h"

// Relative to the current folder, which is the game's folder.
inline constexpr const char* SettingsFilePath = "Data\\SKSE\\Plugins\\tamsorrel.ini";

// The section of the keys of MainKeys (Settings.h).
inline constexpr const char* MainSection = "Main";
// Whatever it held before, a key code is read with no key as the default.
inline constexpr const char* KeyCodeDefault = "0";

// How the settings block shows a key of each kind: its name, then its value.
constexpr const char* SettingLineFormat(SettingKind kind) {
    switch (kind) {
    case SettingKind::Text:
        return LogText::TextSettingLine;
    case SettingKind::KeyCode:
        return LogText::KeyCodeSettingLine;
    case SettingKind::Flag:
        break;
    }
    return LogText::FlagSettingLine;
}

// The pool's section: keys "Message01" to "Message99", formed with this format, one for each of
// the pool's slots.
inline constexpr const char* PoolSection = "Random Messages";
inline constexpr const char* PoolKeyFormat = "Message%02d";
inline constexpr int PoolKeys = static_cast<int>(MaxPoolEntries);

// Reads the Main section into Settings and, when random choice is on, the pool. False when
// memory for a text ran out; the settings are then incomplete, and nothing may read them.
bool LoadSettings();

// Appends the non-empty values of Message01 to Message99 to the pool. False when memory for an
// entry ran out.
bool LoadMessagePool();

// Writes the settings block to the log.
void LogSettings();
