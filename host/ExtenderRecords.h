// The two records through which the script extender talks to a plugin, as far as the plugin
// reads or writes them.
#pragma once

#include <cstddef>
#include <cstdint>

// Owned by the host and only read by the plugin, during the query.
struct ExtenderInterface {
    std::uint32_t unk00;          // 00
    std::uint32_t runtimeVersion; // 04: the game runtime, in the host's encoding
    std::uint32_t unk08;          // 08
    std::uint32_t isEditor;       // 0C: nonzero inside the game's editor
};
static_assert(offsetof(ExtenderInterface, runtimeVersion) == 0x04);
static_assert(offsetof(ExtenderInterface, isEditor) == 0x0C);

// Owned by the host and filled in by the query.
struct PluginDescription {
    std::uint32_t infoVersion; // 00: version of this record's layout
    const char* name;          // 04
    std::uint32_t version;     // 08: the plugin's own version
};
static_assert(offsetof(PluginDescription, infoVersion) == 0x00);
static_assert(offsetof(PluginDescription, name) == 0x04);
static_assert(offsetof(PluginDescription, version) == 0x08);

inline constexpr std::uint32_t PluginDescriptionLayoutVersion = 1;
