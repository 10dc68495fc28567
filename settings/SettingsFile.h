// Reading the settings file once during load, and the settings block in the log. The file's
// layout (its path, sections and keys) is declared here once, for the plugin and for the tools
// that read the same file.
#pragma once

#include "Settings.h"

// Relative to the current folder, which is the game's folder.
inline constexpr const char* SettingsFilePath = "Data\\SKSE\\Plugins\\tamsorrel.ini";

inline constexpr const char* MainSection = "Main";
// The keys of the Main section, in the order in which they are read.
inline constexpr const char* MessageKey = "Message";
inline constexpr const char* FallbackMessageKey = "FallbackMessage";
inline constexpr const char* QuestItemOverrideKeyKey = "QuestItemOverrideKey";
inline constexpr const char* DetailedLogKey = "DetailedLog";
inline constexpr const char* ShowMessageBoxKey = "ShowMessageBox";
inline constexpr const char* PickRandomMessageKey = "PickRandomMessage";
inline constexpr const char* MainKeys[] = {
    MessageKey,     FallbackMessageKey, QuestItemOverrideKeyKey,
    DetailedLogKey, ShowMessageBoxKey,  PickRandomMessageKey};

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
