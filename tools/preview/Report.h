// What the preview prints of a run: what ran (the version, the places, the plugin, the override
// key, the code page), the warnings about the settings file, what the player sees at each refusal
// of each sample item, and the plugin's log. The game's texts are shown as the code page shows
// them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "IniFile.h"
#include "Inputs.h"
#include "PluginReading.h"
#include "PluginRuns.h"

namespace preview {

// What the checks found, as it is shown: the warnings, and, for a run under Wine, how the game's
// reading differs from Wine's (empty when it does not); then the plugin ran on the game's reading.
// In UTF-8.
struct Findings {
    std::vector<std::string> warnings;
    std::string wineReadsOtherwise;
};

// `encoding` is the settings file's, `reading` what the plugin read in this run.
void PrintReport(const Inputs& in, Encoding encoding, const PluginReading& reading,
                 const Findings& findings, const PluginRunResult& result);

} // namespace preview
