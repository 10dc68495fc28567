/*
 * Builds the expected settings and the log block that shows them, both driven by ListedKeys.
 * Values fills a map with each key's built-in value in its shown form and then lays the given
 * values over it; SettingsBlock reads that map back through StoredSettings. A name outside the
 * list is reported as a test failure, and the code carries on without it. PrintTo serves the
 * failure messages and shortens long texts.
 */
#include "SettingsBlock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "SettingsKeys.h"

namespace testing_settings {

namespace {

// The start of a text, with every byte outside printable ASCII shown in hexadecimal.
std::string Shown(const std::string& text) {
    constexpr std::size_t Head = 40;
    std::string shown;
    for (std::size_t i = 0; i < text.size() && i < Head; ++i) {
        // Unsigned, so that a high byte gives indexes within digits: 0xE9 takes digits[14] and
        // digits[9] and shows as \xE9.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            const char* digits = "0123456789ABCDEF";
            shown += std::string("\\x") + digits[c >> 4] + digits[c & 0xF];
        }
    }
    return std::to_string(text.size()) + " bytes \"" + shown +
           (text.size() > Head ? "...\"" : "\"");
}

std::string BuiltInShown(const ListedKey& key) {
    if (key.kind == KeyKind::KeyCode) {
        // Base 0 lets the list write a code in decimal or with 0x; "0" comes out as "0x0".
        return KeyCodeShown(static_cast<std::int32_t>(std::strtol(key.builtIn, nullptr, 0)));
    }
    return key.builtIn;
}

} // namespace

MainValues Values(std::initializer_list<std::pair<std::string_view, std::string>> given) {
    MainValues values;
    for (const ListedKey& key : ListedKeys) {
        values[key.name] = BuiltInShown(key);
    }
    for (const auto& [name, value] : given) {
        // Looked up with find, since indexing would add an unlisted name to the map.
        const auto listed = values.find(name);
        if (listed == values.end()) {
            ADD_FAILURE() << "no key " << name << " is listed";
            continue;
        }
        listed->second = value;
    }
    return values;
}

std::string KeyCodeShown(std::int32_t code) {
    char text[16];
    // A negative code shows its 32 bits: -1 gives "0xffffffff", ten characters and the zero, which
    // fit in the 16 bytes.
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(code));
    return text;
}

const std::string& StoredSettings::operator[](std::string_view key) const {
    const auto value = main.find(key);
    if (value == main.end()) {
        ADD_FAILURE() << "no key " << key << " is listed";
        // Static because a reference to it is returned and must outlive the call.
        static const std::string none;
        return none;
    }
    return value->second;
}

void PrintTo(const StoredSettings& settings, std::ostream* out) {
    *out << "{";
    for (const auto& [name, value] : settings.main) {
        *out << name << " " << Shown(value) << ", ";
    }
    *out << "pool of " << settings.pool.size() << ":";
    for (const std::string& entry : settings.pool) {
        *out << " " << Shown(entry);
    }
    *out << "}";
}

std::string SettingsBlock(const StoredSettings& settings) {
    std::string block = "== Settings ==\n";
    // Goes by the list, because the map would give the keys in alphabetical order.
    for (const ListedKey& key : ListedKeys) {
        const std::string& value = settings[key.name];
        block += std::string(key.name) + " = " +
                 (key.kind == KeyKind::Text ? "'" + value + "'" : value) + "\n";
    }
    if (settings.On("PickRandomMessage")) {
        block += "Random Messages Loaded: " + std::to_string(settings.pool.size()) + "\n";
    }
    return block + "==============\n";
}

} // namespace testing_settings
