// A game folder of its own for each settings test, made the current folder as the game's folder
// is, with the plugin's settings back in the state in which the library is mapped.
#pragma once

#include <string>

#include "SettingsBlock.h"

namespace testing_settings {

// Makes a fresh game folder the current folder and puts the built-in settings and an empty pool
// back in place. Returns the folder.
std::string EnterFreshGameFolder();

// Returns to the folder that was current before.
void LeaveGameFolder();

// Writes the settings file of the game folder, byte for byte.
void WriteSettingsFile(const std::string& gameFolder, const std::string& bytes);

// Runs LoadSettings and LogSettings and hands back what they wrote to the log, as its copy on
// standard output shows it: one line per message. A load that fails is a failure of the test.
std::string LoadAndLogSettings(const std::string& gameFolder);

// What the plugin's settings and pool hold now, to compare with what a test expects.
StoredSettings HeldSettings();

} // namespace testing_settings
