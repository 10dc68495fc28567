// The preview's checks of a settings file, to warn a mod author about what the plugin takes
// without a word. They look at the file as the game's reader, Windows', reads it, and take their
// subjects from the files of their own: sections and structure (StructureChecks.h), encodings
// (EncodingChecks.h), texts and placeholders (TextChecks.h), keys and flags (KeyChecks.h) and the
// pool (PoolChecks.h). The plugin itself never sees these warnings and reads the file as it
// always does.
#pragma once

#include <string>
#include <vector>

#include "IniFile.h"

namespace preview {

// One warning per finding, in the order of the file's lines (Warnings.h), in UTF-8.
std::vector<std::string> CheckSettings(const IniFile& file);

} // namespace preview
