// What a preview that runs under Wine tells of the file: Wine's reader reads otherwise than the
// game's at the points of Divergence (ReadingPolicies.h), and the plugin then runs on the settings
// as the game reads them.
#pragma once

#include <string>

#include "IniFile.h"
#include "PluginReading.h"

namespace preview {

// When the two readings differ: in which points the file holds (as the game's reading noted
// them), and the settings as the game reads them. Empty when they agree.
std::string WineReadsOtherwise(const IniFile& game, const PluginReading& gameReading,
                               const PluginReading& wineReading);

} // namespace preview
