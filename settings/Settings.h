// The plugin's configuration: the keys of the settings file's Main section with their built-in
// defaults, and the pool of alternative templates. Written only while the host loads the plugin,
// read-only afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PluginSettings {
    std::string Message = "{item name} locked by: {quest name}";
    std::string FallbackMessage = "Quest Item!";
    std::int32_t QuestItemOverrideKey = 0; // a virtual-key code; 0: no override key
    bool DetailedLog = false;
    bool ShowMessageBox = false;
    bool PickRandomMessage = false;
};

extern PluginSettings Settings;

// Alternative templates in the order of their keys; filled only when PickRandomMessage is on.
extern std::vector<std::string> MessagePool;

// The longest text value that the settings file can give.
inline constexpr std::size_t MaxSettingLength = 599;
