/*
 * Builds the fixed list of inventory entries for the preview, each paired with a description and a
 * flag telling whether a quest holds it. The held ones go through one helper, which ties item and
 * quest by an alias; the last has no such tie.
 */
#include "SampleItems.h"

#include "GameWorld.h"

namespace preview {
namespace {

constexpr std::uint8_t QuestObject = 0x04; // the alias flag that makes a quest hold an item

const InventoryEntry* HeldBy(const GameForm* item, const GameQuest* quest) {
    return sim::Entry(
        item, {sim::List({sim::AliasInstances({sim::Instance(quest, sim::Alias(QuestObject))})})});
}

} // namespace

std::vector<SampleItem> MakeSampleItems() {
    // Each description repeats by hand the names and ids passed beside it, so change both
    // together; the flag is true exactly where HeldBy makes the entry.
    return {
        {"\"Brass Key\" [0005B1A0], held by the quest \"The Lost Archive\" "
         "(LostArchiveQuest, 0002D3E4)",
         HeldBy(sim::NamedItem(0x0005B1A0, "Brass Key"),
                sim::Quest(0x0002D3E4, "The Lost Archive", "LostArchiveQuest")),
         true},
        {"\"Torn Map\" [0005B1A1], held by a quest with no name (TornMapQuest, 0002D3E5)",
         HeldBy(sim::NamedItem(0x0005B1A1, "Torn Map"),
                sim::Quest(0x0002D3E5, nullptr, "TornMapQuest")),
         true},
        {"an item with no name [0005B1A2], held by the quest \"A Gift for the Jarl\" "
         "(JarlGiftQuest, 0002D3E6)",
         HeldBy(sim::UnnamedItem(0x0005B1A2),
                sim::Quest(0x0002D3E6, "A Gift for the Jarl", "JarlGiftQuest")),
         true},
        {"\"Iron Dagger\" [0005B1A3], held by no quest",
         sim::Entry(sim::NamedItem(0x0005B1A3, "Iron Dagger"), {}), false},
    };
}

} // namespace preview
