// The settings as the tests expect the plugin to hold them and to show them: the value of each key
// of the settings file's Main section, by its name (SettingsKeys.h), with the pool, and the
// settings block that the plugin writes to its log at every load, from "== Settings ==" to the
// line of equals signs. Spelt out here, apart from the plugin's code, as a user reads them in the
// README.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_settings {

// The value of each key of the Main section, by its name, as the settings block shows it: a text
// as it is, a key code as 0x and its 32 bits in lower-case hexadecimal, a flag as 0 or 1.
using MainValues = std::map<std::string, std::string, std::less<>>;

// The built-in value of every listed key, with the values given in place of theirs. A name that
// the list does not hold is a failure of the test.
MainValues Values(std::initializer_list<std::pair<std::string_view, std::string>> given = {});

// A key code as the settings block shows it.
std::string KeyCodeShown(std::int32_t code);
// A flag as the settings block shows it.
inline std::string FlagShown(bool on) {
    return on ? "1" : "0";
}

// The settings as the plugin holds them; by default the built-in ones.
struct StoredSettings {
    MainValues main = Values();
    std::vector<std::string> pool = {}; // the messages of the pool, in the order of their keys

    // The value of a listed key; a name that the list does not hold is a failure of the test.
    const std::string& operator[](std::string_view key) const;
    bool On(std::string_view flag) const { return (*this)[flag] == "1"; }
    bool operator==(const StoredSettings&) const = default;
};
void PrintTo(const StoredSettings& settings, std::ostream* out);

// The block's lines, each ending in a line feed, with the pool's count when random choice is on.
std::string SettingsBlock(const StoredSettings& settings = {});

} // namespace testing_settings
