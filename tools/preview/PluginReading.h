// What the plugin's load reads from a settings file, as a reader reads it (IniFile.h): the same
// calls of the profile functions as the plugin's settings code makes, with the same defaults and
// the same buffer, and the lines of the settings block that the plugin would log for them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "IniFile.h"
#include "Settings.h"

namespace preview {

// One message of the pool and the key it was read from.
struct PoolEntry {
    std::string key, text;
    bool operator==(const PoolEntry&) const = default;
};

// Every key of the Main section, and the pool when random choice is on (before the load turns it
// off for an empty pool).
struct PluginReading : MainSettings<std::string> {
    std::vector<PoolEntry> pool;
    bool operator==(const PluginReading&) const = default;
};
PluginReading ReadAsThePlugin(const IniFile& file);

// The non-empty values of Message01 to Message99, as the load reads them into the pool.
std::vector<PoolEntry> ReadPool(const IniFile& file);

// The key of the pool that the plugin reads for the number: Message01 to Message99.
std::string PoolKey(int n);
// The number of a key that the reader finds when the plugin asks for a pool key, else 0.
int PoolNumber(std::wstring_view name);

// A settings file from which every reader reads what `reading` holds: in UTF-16, with every key
// of the Main section and the pool's messages. On it the plugin reads as the game reads a file
// that the reader of a run under Wine reads otherwise.
std::string SettingsFileOf(const PluginReading& reading);

// The key's line in the settings block, as the plugin would write it for this reading.
std::string SettingLine(const PluginReading& reading, const MainKey<std::string>& key);

} // namespace preview
