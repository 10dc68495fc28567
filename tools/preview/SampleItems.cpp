/*
 * Builds the fixed set of inventory entries on which the refusals are shown, each with a
 * description for the reader. A held item gets its quest through an alias instance in its entry;
 * the item that no quest holds gets an entry with an empty list.
 */
#include "SampleItems.h"

#include "GameWorld.h"

namespace preview {
namespace {

constexpr std::uint8_t QuestObject = 0x04; // the alias flag that makes a quest hold an item

// The alias must carry QuestObject, since the flag and not the mere link to a quest makes the item
// held.
const InventoryEntry* HeldBy(const GameForm* item, const GameQuest* quest) {
    return sim::Entry(
        item, {sim::List({sim::AliasInstances({sim::Instance(quest, sim::Alias(QuestObject))})})});
}

SampleItem Sample(const std::string& item, const std::string& holder, const InventoryEntry* entry,
                  bool heldByQuest) {
    return {item + ", held by " + holder, item, entry, heldByQuest};
}

} // namespace

// The descriptions and the last argument are written by hand beside the ids, names and quests they
// speak of, and nothing compares them: change both together.
std::vector<SampleItem> MakeSampleItems() {
    return {
        Sample("\"Brass Key\" [0005B1A0]",
               "the quest \"The Lost Archive\" (LostArchiveQuest, 0002D3E4)",
               HeldBy(sim::NamedItem(0x0005B1A0, "Brass Key"),
                      sim::Quest(0x0002D3E4, "The Lost Archive", "LostArchiveQuest")),
               true),
        Sample("\"Torn Map\" [0005B1A1]", "a quest with no name (TornMapQuest, 0002D3E5)",
               HeldBy(sim::NamedItem(0x0005B1A1, "Torn Map"),
                      sim::Quest(0x0002D3E5, nullptr, "TornMapQuest")),
               true),
        Sample("an item with no name [0005B1A2]",
               "the quest \"A Gift for the Jarl\" (JarlGiftQuest, 0002D3E6)",
               HeldBy(sim::UnnamedItem(0x0005B1A2),
                      sim::Quest(0x0002D3E6, "A Gift for the Jarl", "JarlGiftQuest")),
               true),
        Sample("\"Iron Dagger\" [0005B1A3]", "no quest",
               sim::Entry(sim::NamedItem(0x0005B1A3, "Iron Dagger"), {}), false),
    };
}

} // namespace preview
