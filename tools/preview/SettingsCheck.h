// The preview's checks of a settings file, to warn a mod author about what the plugin takes
// without a word: unknown keys and sections, misspelt placeholders, pool keys it never reads,
// values it cuts, texts in another encoding than the game's code page, key codes that are no key
// or that the game's controls use, random choice without messages, a byte-order mark that hides a
// section from the game. They look at the file as the game's reader, Windows', reads it
// (SettingsReading.h). The plugin itself never sees these warnings and reads the file as it always
// does.
#pragma once

#include <string>
#include <vector>

#include "SettingsReading.h"

namespace preview {

// One warning per finding, in the order of the file's lines, each starting with "line N: " when
// it belongs to a line. Warnings about what the player sees are all given; of each kind of warning
// about lines (unknown keys, say), the first MaxWarnings, and then how many more there are.
inline constexpr std::size_t MaxWarnings = 50;
std::vector<std::string> CheckSettings(const IniFile& file);

// When the preview's own run reads the file with Wine's reader and Wine reads it otherwise than
// the game: in which points, and the settings as the game reads them. Empty when they agree.
std::string WineReadsOtherwise(const IniFile& game, const PluginReading& gameReading,
                               const PluginReading& wineReading);

} // namespace preview
