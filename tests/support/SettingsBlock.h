// The settings as the tests expect the plugin to hold them and to show them: the values of the
// settings file's keys, and the settings block that the plugin writes to its log at every load,
// from "== Settings ==" to the line of equals signs. Spelt out here, apart from the plugin's code,
// as a user reads them in the README.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace testing_settings {

// The built-in texts, which the plugin uses where the settings file gives none.
inline constexpr const char* BuiltInMessage = "{item name} locked by: {quest name}";
inline constexpr const char* BuiltInFallbackMessage = "Quest Item!";

// The settings as the plugin holds them; by default the built-in ones.
struct StoredSettings {
    std::string message = BuiltInMessage;
    std::string fallbackMessage = BuiltInFallbackMessage;
    std::int32_t questItemOverrideKey = 0;
    bool detailedLog = false;
    bool showMessageBox = false;
    bool pickRandomMessage = false;
    std::vector<std::string> pool = {}; // the messages of the pool, in the order of their keys

    bool operator==(const StoredSettings&) const = default;
};
void PrintTo(const StoredSettings& settings, std::ostream* out);

// The settings as the block shows them; by default the built-in ones.
struct ShownSettings {
    std::string message = BuiltInMessage;
    std::string fallbackMessage = BuiltInFallbackMessage;
    std::string questItemOverrideKey = "0x0"; // as the block writes it
    bool detailedLog = false;
    bool showMessageBox = false;
    bool pickRandomMessage = false;
    std::size_t randomMessages = 0; // the pool's size, shown when random choice is on
};

// The block's lines, each ending in a line feed.
std::string SettingsBlock(const ShownSettings& settings = {});

} // namespace testing_settings
