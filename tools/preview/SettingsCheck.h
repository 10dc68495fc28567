// The preview's own reading of a settings file, to warn a mod author about what the plugin takes
// without a word: unknown keys and sections, misspelt placeholders, pool keys it never reads,
// values it cuts, key codes that are no key, random choice without messages. The plugin itself
// never sees these warnings and reads the file as it always does.
#pragma once

#include <string>
#include <vector>

namespace preview {

// One warning per finding, in the order of the file's lines, each starting with "line N: " when
// it belongs to a line.
std::vector<std::string> CheckSettings(const std::string& fileText);

} // namespace preview
