/*
 * Builds the quest-held item for a refusal and turns notice memory and log lines into strings that
 * a test can compare.
 */
#include "RunChecks.h"

#include <cstring>

#include "GameWorld.h"

namespace testing_run {

const InventoryEntry* HeldItem() {
    const GameQuest* quest = sim::Quest(0x0001A2B3, "The Golden Claw", "MS01ClawQuest");
    const GameForm* item = sim::NamedItem(0x00039647, "Golden Claw");
    return sim::Entry(item,
                      {sim::List({sim::OtherExtraData(),
                                  sim::AliasInstances({sim::Instance(quest, sim::Alias(0x04))})})});
}

std::string TextAt(std::uintptr_t address) {
    const auto* text = reinterpret_cast<const char*>(address);
    const std::size_t length = strnlen(text, NoticeBufferBytes);
    return std::string(text, length);
}

std::string InFile(const std::string& lines) {
    std::string text;
    for (const char c : lines) {
        if (c == '\n') {
            // Put in whatever comes before the line feed: "a\n" becomes "a\r\n", and a text
            // already in CR LF would get a second CR.
            text += '\r';
        }
        text += c;
    }
    return text;
}

} // namespace testing_run
