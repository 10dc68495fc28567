// The plugin's configuration: the keys of the settings file's Main section with their built-in
// defaults, and the pool of alternative templates. Written only while the host loads the plugin,
// read-only afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "ByteString.h"

// The longest text value that the settings file can give.
inline constexpr std::size_t MaxSettingLength = 599;

// The most templates that the settings file can give: the keys Message01 to Message99.
inline constexpr std::size_t MaxPoolEntries = 99;

// How the plugin reads a key of the Main section and how the settings block shows it.
enum class SettingKind {
    Text,    // a text of at most MaxSettingLength bytes; read with the current text as the default
    KeyCode, // a virtual-key code, written as a number; read as text with "0" as the default
    Flag,    // on for any integer other than 0; read with the current flag as the default
};

// The settings of the Main section, each under the name of its key and with its built-in value.
// Text is the type of the texts: the plugin's ByteString, or std::string in the tools that show
// what the plugin reads.
template <typename Text> struct MainSettings {
    Text Message = "{item name} locked by: {quest name}";
    Text FallbackMessage = "Quest Item!";
    std::int32_t QuestItemOverrideKey = 0; // 0: no override key
    bool DetailedLog = false;
    bool ShowMessageBox = false;
    bool PickRandomMessage = false;

    bool operator==(const MainSettings&) const = default;
};

// One key of the Main section: its name in the file, its kind and the field that holds its
// value, which is the field of its kind; the fields of the other kinds are null.
template <typename Text> struct MainKey {
    using Fields = MainSettings<Text>;
    constexpr MainKey(const char* name, SettingKind kind, Text Fields::*field)
        : name(name), kind(kind), text(field) {}
    constexpr MainKey(const char* name, SettingKind kind, std::int32_t Fields::*field)
        : name(name), kind(kind), keyCode(field) {}
    constexpr MainKey(const char* name, SettingKind kind, bool Fields::*field)
        : name(name), kind(kind), flag(field) {}

    const char* name;
    SettingKind kind;
    Text Fields::*text = nullptr;
    std::int32_t Fields::*keyCode = nullptr;
    bool Fields::*flag = nullptr;
};

// The keys of the Main section, in the order in which the plugin reads them and the settings
// block shows them. A new key is a field above and a row here; the tests then ask for it in their
// own list of keys (tests/support/SettingsKeys.h), in the README's table of keys and in the
// shipped settings file, and for its line in the settings blocks that the README and the
// preview's tests show.
template <typename Text>
inline constexpr MainKey<Text> MainKeys[] = {
    {"Message", SettingKind::Text, &MainSettings<Text>::Message},
    {"FallbackMessage", SettingKind::Text, &MainSettings<Text>::FallbackMessage},
    {"QuestItemOverrideKey", SettingKind::KeyCode, &MainSettings<Text>::QuestItemOverrideKey},
    {"DetailedLog", SettingKind::Flag, &MainSettings<Text>::DetailedLog},
    {"ShowMessageBox", SettingKind::Flag, &MainSettings<Text>::ShowMessageBox},
    {"PickRandomMessage", SettingKind::Flag, &MainSettings<Text>::PickRandomMessage},
};

// A row's kind and its field agree: the readings and the block take the field of the row's kind.
template <typename Text> constexpr bool EachKeyHasAFieldOfItsKind() {
    for (const MainKey<Text>& key : MainKeys<Text>) {
        const bool own = key.kind == SettingKind::Text      ? key.text != nullptr
                         : key.kind == SettingKind::KeyCode ? key.keyCode != nullptr
                                                            : key.flag != nullptr;
        if (!own) {
            return false;
        }
    }
    return true;
}
static_assert(EachKeyHasAFieldOfItsKind<ByteString>());

// The name of the key whose value a field holds, for the tools that name one key in particular.
template <typename Text, typename Value>
constexpr const char* KeyName(Value MainSettings<Text>::*field) {
    for (const MainKey<Text>& key : MainKeys<Text>) {
        if constexpr (std::is_same_v<Value, Text>) {
            if (key.text == field) {
                return key.name;
            }
        } else if constexpr (std::is_same_v<Value, std::int32_t>) {
            if (key.keyCode == field) {
                return key.name;
            }
        } else if (key.flag == field) {
            return key.name;
        }
    }
    return nullptr;
}

using PluginSettings = MainSettings<ByteString>;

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
