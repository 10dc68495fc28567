// What one of the plugin's sets of Main settings (settings/Settings.h) holds, by the tests' list
// of keys: the plugin's own settings, and the preview's reading of a settings file, which it makes
// of the same type. Each key that the plugin reads must be a listed key of the same kind, and
// each listed key one that it reads; any other is a failure of the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Settings.h"
#include "SettingsBlock.h"
#include "SettingsKeys.h"

namespace testing_settings {

template <typename Text> MainValues ValuesHeldBy(const MainSettings<Text>& held) {
    MainValues values;
    for (const MainKey<Text>& key : MainKeys<Text>) {
        const ListedKey* listed = ListedKeyNamed(key.name);
        if (!listed) {
            ADD_FAILURE() << "the plugin reads the key " << key.name << ", which is not listed";
            continue;
        }
        if (listed->kind == KeyKind::Text && key.text) {
            values[key.name] = std::string(std::string_view(held.*key.text));
        } else if (listed->kind == KeyKind::KeyCode && key.keyCode) {
            values[key.name] = KeyCodeShown(held.*key.keyCode);
        } else if (listed->kind == KeyKind::Flag && key.flag) {
            values[key.name] = FlagShown(held.*key.flag);
        } else {
            ADD_FAILURE() << "the plugin reads the key " << key.name << " as of another kind";
        }
    }
    for (const ListedKey& listed : ListedKeys) {
        if (!values.count(listed.name)) {
            ADD_FAILURE() << "the plugin does not read the listed key " << listed.name;
            values[listed.name] = "";
        }
    }
    return values;
}

} // namespace testing_settings
