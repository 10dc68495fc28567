// What the platform's profile reader itself gives for the plugin's keys in the settings file of
// the current folder, asked by the test program in the plugin's way, and the lines that the load
// must log for it. The file's path, its sections, the reader's buffer and the pool's keys are
// spelt out here and the Main section's keys listed in SettingsKeys.h, apart from the plugin's
// code, so that a wrong name in the plugin shows.
// A hostile file can mean anything to the reader; whatever it means, the plugin must log exactly
// that, with every value shown as written and none taken as a format. Also the generator of
// random settings files that such checks are run on.
#pragma once

#include <cstdint>
#include <string>

#include "SettingsBlock.h"

namespace testing_settings {

// Reads the settings file of the current folder as the plugin's load reads it: every key of the
// Main section with its own default, and the pool's non-empty values when random choice is on.
// Random choice stays as read, also for a file without messages.
StoredSettings ReadAsThePluginDoes();

// The lines that LoadSettings and LogSettings write for it, each ending in a line feed: the
// error line for an empty pool, the settings block.
std::string ExpectedSettingsLines(const StoredSettings& read);

// Random numbers, the same for every run with the same seed.
struct ByteSource {
    std::uint32_t state;
    std::uint32_t Next(std::uint32_t bound); // 0 to bound - 1
};

// A settings file made of random sections, keys, values and line ends, with format directives,
// placeholders, NUL bytes, high bytes, byte-order marks and stray brackets and equals signs.
std::string GeneratedSettingsFile(ByteSource& source);

} // namespace testing_settings
