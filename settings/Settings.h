// The plugin's configuration: the keys of the settings file's Main section with their built-in
// defaults, and the pool of alternative templates. Written only while the host loads the plugin,
// read-only afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "ByteString.h"

// The longest text value that the settings file can give.
inline constexpr std::size_t MaxSettingLength = 599;

// The most templates that the settings file can give: the keys Message01 to Message99.
inline constexpr std::size_t MaxPoolEntries = 99;

// The built-in texts, which the settings file's values replace.
inline constexpr const char* MessageDefault = "{item name} locked by: {quest name}";
inline constexpr const char* FallbackMessageDefault = "Quest Item!";

struct PluginSettings {
    ByteString Message = MessageDefault;
    ByteString FallbackMessage = FallbackMessageDefault;
    std::int32_t QuestItemOverrideKey = 0; // a virtual-key code; 0: no override key
    bool DetailedLog = false;
    bool ShowMessageBox = false;
    bool PickRandomMessage = false;
};

extern PluginSettings Settings;

// Alternative templates in the order of their keys, in one fixed array of slots; each entry's
// bytes are a block of its own.
class TemplatePool {
  public:
    constexpr TemplatePool() noexcept = default;
    // Entries that point at the given texts, as a test sets up a pool; texts beyond the last
    // slot are left out.
    TemplatePool(std::initializer_list<const char*> texts) noexcept;
    TemplatePool& operator=(TemplatePool&& other) noexcept;

    // Appends a copy of text. False, with the pool unchanged, when memory runs out or every slot
    // is taken.
    [[nodiscard]] bool Append(std::string_view text) noexcept;
    void clear() noexcept;

    std::size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    const ByteString& operator[](std::size_t index) const noexcept { return entries[index]; }
    const ByteString* begin() const noexcept { return entries; }
    const ByteString* end() const noexcept { return entries + count; }

  private:
    ByteString entries[MaxPoolEntries];
    std::size_t count = 0;
};

// Filled only when PickRandomMessage is on.
extern TemplatePool MessagePool;
