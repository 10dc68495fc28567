// The preview's checks of a settings file, to warn a mod author about what the plugin takes
// without a word: unknown keys and sections, misspelt placeholders, pool keys it never reads,
// values it cuts, key codes that are no key, random choice without messages, a byte-order mark
// that hides a section from the game. They look at the file as the game's reader reads it
// (SettingsReading.h). The plugin itself never sees these warnings and reads the file as it always
// does.
#pragma once

#include <string>
#include <vector>

#include "SettingsReading.h"

namespace preview {

// One warning per finding, in the order of the file's lines, each starting with "line N: " when
// it belongs to a line. A long list ends, after the first MaxWarnings, in a count of the rest.
inline constexpr std::size_t MaxWarnings = 50;
std::vector<std::string> CheckSettings(const IniFile& file);

} // namespace preview
