#include "SettingsBlock.h"

namespace testing_settings {

namespace {

const char* Flag(bool on) {
    return on ? "1" : "0";
}

// The start of a text, with every byte outside printable ASCII shown in hexadecimal.
std::string Shown(const std::string& text) {
    constexpr std::size_t Head = 40;
    std::string shown;
    for (std::size_t i = 0; i < text.size() && i < Head; ++i) {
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

} // namespace

void PrintTo(const StoredSettings& settings, std::ostream* out) {
    *out << "{message " << Shown(settings.message) << ", fallbackMessage "
         << Shown(settings.fallbackMessage) << ", questItemOverrideKey "
         << settings.questItemOverrideKey << ", flags " << settings.detailedLog
         << settings.showMessageBox << settings.pickRandomMessage << ", pool of "
         << settings.pool.size() << ":";
    for (const std::string& entry : settings.pool) {
        *out << " " << Shown(entry);
    }
    *out << "}";
}

std::string SettingsBlock(const ShownSettings& settings) {
    std::string block = "== Settings ==\n";
    block += "Message = '" + settings.message + "'\n";
    block += "FallbackMessage = '" + settings.fallbackMessage + "'\n";
    block += "QuestItemOverrideKey = " + settings.questItemOverrideKey + "\n";
    block += std::string("DetailedLog = ") + Flag(settings.detailedLog) + "\n";
    block += std::string("ShowMessageBox = ") + Flag(settings.showMessageBox) + "\n";
    block += std::string("PickRandomMessage = ") + Flag(settings.pickRandomMessage) + "\n";
    if (settings.pickRandomMessage) {
        block += "Random Messages Loaded: " + std::to_string(settings.randomMessages) + "\n";
    }
    return block + "==============\n";
}

} // namespace testing_settings
