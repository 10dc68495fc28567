/*
 * Builds the fixed inputs that the benchmark rows share: game records, templates and a settings
 * file. BuildWorld makes one item and one quest and hangs four entries on them, which differ in
 * how far a walk must go before it meets a quest object's alias, if it meets one. The names and
 * identifiers in those records stand a second time, as text, in WorldValues; refusal rows compare
 * shown notices with texts expanded from it, so both must change together. The template functions
 * keep no state and return the same text on each call.
 */
#include "BenchWorld.h"

#include <cstdio>

#include "GameWorld.h"
#include "Settings.h"
#include "SettingsFile.h"

namespace {

constexpr std::uint32_t ItemFormId = 0x000A1B2C, OwnerFormId = 0x0001F00D;

const InventoryEntry* LargeEntry(const GameForm* item, const GameQuest* owner) {
    constexpr int Lists = 100, InstancesPerList = 10;
    const GameQuest* other = sim::Quest(0x0001F00E, "Delphine", "MQ102");
    const QuestAlias* plain = sim::Alias(0x00);
    const QuestAlias* questObject = sim::Alias(QuestObjectAliasFlag);
    // Kept for the life of the program, as the game records built by the test bed are.
    static std::vector<const AliasInstance*> instances;
    // Sized up front, so that the pointers from node to node stay valid.
    static std::vector<ExtraListNode> nodes(Lists);
    // The arrays point straight into this vector, so it must not reallocate while they are in use.
    // The room is for the 1000 pointers of a single call.
    instances.reserve(Lists * InstancesPerList);
    for (int list = 0; list < Lists; ++list) {
        // Taken before the pushes: list 3, for example, begins at element 30, and its ten pointers
        // are in place before the array record is made.
        const AliasInstance* const* entries = instances.data() + instances.size();
        for (int i = 0; i < InstancesPerList; ++i) {
            // True only for list 99, instance 9, so a walk passes 999 plain instances first.
            const bool last = list == Lists - 1 && i == InstancesPerList - 1;
            instances.push_back(last ? sim::Instance(owner, questObject)
                                     : sim::Instance(other, plain));
        }
        const ExtraData* array = sim::AliasInstancesRaw(entries, InstancesPerList);
        nodes[list].list = sim::List({sim::OtherExtraData(), array});
        nodes[list].next = list + 1 < Lists ? &nodes[list + 1] : nullptr;
    }
    return sim::EntryRaw(item, nodes.data());
}

// The first two lists hold no alias-instance array; their presence bits say so unless
// everyBitSet.
const InventoryEntry* RealisticEntry(const GameForm* item, const GameQuest* owner, bool held,
                                     bool everyBitSet = false) {
    // With the bits clear, a walk that heeds them casts only the last list's three records; with
    // them set, it casts all ten (4 + 3 + 3).
    const sim::Presence noAliases = everyBitSet ? sim::Presence::Set : sim::Presence::Clear;
    const GameQuest* other = sim::Quest(0x0001F00E, "Delphine", "MQ102");
    const QuestAlias* plain = sim::Alias(0x00);
    // The owner's other instance stays plain, so naming the quest is not enough: the flag decides.
    const QuestAlias* last = sim::Alias(held ? QuestObjectAliasFlag : 0x00);
    const ExtraData* aliases =
        sim::AliasInstances({sim::Instance(other, plain), sim::Instance(other, plain),
                             sim::Instance(owner, plain), sim::Instance(owner, last)});
    return sim::Entry(
        item, {sim::List({sim::OtherExtraData(), sim::OtherExtraData(), sim::OtherExtraData(),
                          sim::OtherExtraData()},
                         noAliases),
               sim::List({sim::OtherExtraData(), sim::OtherExtraData(), sim::OtherExtraData()},
                         noAliases),
               sim::List({sim::OtherExtraData(), sim::OtherExtraData(), aliases})});
}

} // namespace

BenchWorld BuildWorld() {
    BenchWorld world;
    world.item = sim::NamedItem(ItemFormId, "Amulet of Kings");
    world.owner = sim::Quest(OwnerFormId, "The Blades", "MQ101");
    world.held = RealisticEntry(world.item, world.owner, true);
    world.unheld = RealisticEntry(world.item, world.owner, false);
    world.heldAllBitsSet = RealisticEntry(world.item, world.owner, true, true);
    world.large = LargeEntry(world.item, world.owner);
    return world;
}

AuthorValues WorldValues() {
    // Filled by position. The identifiers are eight upper-case digits with leading zeros, as a
    // notice shows them.
    return {"Amulet of Kings", "000A1B2C", "The Blades", "0001F00D", "MQ101"};
}

NoticeValues ViewOf(const AuthorValues& values) {
    return {values.itemName, values.itemFormId, values.questName, values.questFormId,
            values.questEditorId};
}

std::string LongTemplate() {
    // Every other placeholder a line break, as a long notice is laid out in lines.
    const std::string_view cycle[] = {ItemNamePlaceholder,      LineBreakPlaceholder,
                                      QuestNamePlaceholder,     LineBreakPlaceholder,
                                      ItemFormIdPlaceholder,    LineBreakPlaceholder,
                                      QuestFormIdPlaceholder,   LineBreakPlaceholder,
                                      QuestEditorIdPlaceholder, LineBreakPlaceholder};
    std::string text;
    // Five rounds of the cycle: 25 line breaks and five of each other placeholder.
    for (int i = 0; i < 50; ++i) {
        if (i > 0) {
            text += "; ";
        }
        text += cycle[i % 10];
    }
    text += " - held until the quest lets it go.";
    // Brings the text to exactly the longest setting, filling with dots.
    text.resize(MaxSettingLength, '.');
    return text;
}

std::vector<std::string> PoolTemplates() {
    std::vector<std::string> pool;
    for (int n = 1; n <= PoolKeys; ++n) {
        char number[16];
        // The number keeps the templates distinct, which the check of the pool's draws relies on
        // when it counts different texts. Every third one begins with a line break.
        std::snprintf(number, sizeof number, " (template %02d)", n);
        pool.push_back((n % 3 == 0 ? std::string(LineBreakPlaceholder) : std::string()) +
                       std::string(ItemNamePlaceholder) + " is held by " +
                       std::string(QuestNamePlaceholder) + number);
    }
    return pool;
}

std::string FullSettingsFile() {
    const std::string itemName(ItemNamePlaceholder), questName(QuestNamePlaceholder);
    std::string file = "[Main]\r\nMessage=" + itemName + " locked by: " + questName +
                       "\r\nFallbackMessage=Quest Item!\r\nQuestItemOverrideKey=0x51\r\n"
                       "DetailedLog=1\r\nShowMessageBox=1\r\nPickRandomMessage=1\r\n"
                       "[Random Messages]\r\n";
    for (int n = 1; n <= PoolKeys; ++n) {
        char key[16];
        std::snprintf(key, sizeof key, PoolKeyFormat, n);
        std::string value = std::string(key) + " " + itemName + " of " + questName + " ";
        // The filler letter repeats after 26 entries (1 and 27 both get 'b'), but the key in front
        // keeps the values different.
        value.resize(MaxSettingLength, static_cast<char>('a' + n % 26));
        file += std::string(key) + "=" + value + "\r\n";
    }
    return file;
}
