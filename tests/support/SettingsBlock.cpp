#include "SettingsBlock.h"

namespace testing_settings {

namespace {
const char* Flag(bool on) {
    return on ? "1" : "0";
}
} // namespace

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
