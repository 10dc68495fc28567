// The keys of the settings file's Main section, each with its kind and its built-in value as the
// settings file writes it, in the order in which the plugin reads them and the settings block
// shows them: the tests' one list of them, written apart from the plugin's own table
// (settings/Settings.h). The tests' reader of a settings file, the settings block they expect,
// their generator of settings files and their view of what the plugin and the preview hold take
// their keys from here, so that a key which the plugin reads and the list lacks, or the other way
// round, fails them; the README's table of keys and the shipped settings file are held against
// the list as well.
#pragma once

#include <string_view>

namespace testing_settings {

enum class KeyKind {
    Text,    // a text of at most 599 bytes
    KeyCode, // a virtual-key code, written as a number
    Flag,    // on for any number other than 0
};

struct ListedKey {
    const char* name;
    KeyKind kind;
    const char* builtIn; // as the settings file writes it
};

inline constexpr ListedKey ListedKeys[] = {
    {"Message", KeyKind::Text, "{item name} locked by: {quest name}"},
    {"FallbackMessage", KeyKind::Text, "Quest Item!"},
    {"QuestItemOverrideKey", KeyKind::KeyCode, "0"},
    {"DetailedLog", KeyKind::Flag, "0"},
    {"ShowMessageBox", KeyKind::Flag, "0"},
    {"PickRandomMessage", KeyKind::Flag, "0"},
};

// The listed key of that name, or null.
inline const ListedKey* ListedKeyNamed(std::string_view name) {
    for (const ListedKey& key : ListedKeys) {
        if (name == key.name) {
            return &key;
        }
    }
    return nullptr;
}

} // namespace testing_settings
