// The checks of the pool of messages: keys of [Random Messages] that the plugin never reads (one
// digit, three digits, other names), and random choice without messages or messages without
// random choice.
#pragma once

#include <string>

#include "IniFile.h"
#include "PluginReading.h"
#include "Settings.h"
#include "SettingsFile.h"
#include "Warnings.h"

namespace preview {

// The two keys of the Main section that go with the pool: the template, for which the pool's
// messages stand in, and the flag of random choice.
inline constexpr const char* TemplateKey = KeyName(&MainSettings<std::string>::Message);
inline constexpr const char* RandomChoiceKey =
    KeyName(&MainSettings<std::string>::PickRandomMessage);

// "[Random Messages]".
inline std::string PoolName() {
    return std::string("[") + PoolSection + "]";
}

// Why a key of the pool's section is never read.
std::string UnreadPoolKey(const std::string& name);

// Random choice without messages, or messages without random choice.
void CheckPoolUse(const IniFile& file, const PluginReading& reading, Warnings& warnings);

} // namespace preview
