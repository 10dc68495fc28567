// The plugin's declarations of the game's records read what the game writes at the game's
// offsets: the simulated game builds each record byte by byte, the declarations read it back.
#include <gtest/gtest.h>

#include "GameWorld.h"

namespace {

// Two records are built in the simulated game and read back through the plugin's own types, so a
// field declared at the wrong offset shows up as a wrong value. The second test follows the
// pointers from an inventory entry down to an alias's flags in the same way. Distinct identifiers
// and texts keep one field from passing for another.
TEST(GameRecordLayout, FormsAndQuestsReadAtTheGamesOffsets) {
    const GameForm* item = sim::NamedItem(0x0001ABCD, "Amulet");
    EXPECT_EQ(item->formId, 0x0001ABCDu);
    // The name component lies inside the item's own record, so it is reached by stepping from the
    // item's address; the cast to uint8_t makes the offset count bytes rather than whole forms.
    const auto* component = reinterpret_cast<const FullNameComponent*>(
        reinterpret_cast<const std::uint8_t*>(item) + sim::FullNameComponentOffset);
    EXPECT_STREQ(component->name, "Amulet");

    const GameQuest* quest = sim::Quest(0x000D9E3A, "Blood on the Ice", "MS11");
    EXPECT_EQ(quest->form.formId, 0x000D9E3Au);
    EXPECT_STREQ(quest->name, "Blood on the Ice");
    EXPECT_STREQ(quest->editorId, "MS11");
}

TEST(GameRecordLayout, TheChainFromEntryToAliasReadsAtTheGamesOffsets) {
    const GameQuest* quest = sim::Quest(1, "Q", "EQ");
    const QuestAlias* alias = sim::Alias(0x04);
    const AliasInstance* instance = sim::Instance(quest, alias);
    const ExtraData* other = sim::OtherExtraData();
    // The null element in front shows that entries are read by position and that a null one still
    // counts.
    const ExtraData* array = sim::AliasInstances({nullptr, instance});
    const ExtraDataList* list = sim::List({other, array});
    const GameForm* item = sim::UnnamedItem(2);
    const InventoryEntry* entry = sim::Entry(item, {nullptr, list});

    EXPECT_EQ(entry->form, item);
    // An assertion that ends the test, because the next line goes through this pointer.
    ASSERT_NE(entry->extraLists, nullptr);
    EXPECT_EQ(entry->extraLists->list, nullptr);
    ASSERT_NE(entry->extraLists->next, nullptr);
    EXPECT_EQ(entry->extraLists->next->list, list);
    EXPECT_EQ(entry->extraLists->next->next, nullptr);

    EXPECT_EQ(list->head, other);
    EXPECT_EQ(other->next, array);
    EXPECT_EQ(array->next, nullptr);
    // The masked value can equal 1 only if the mask contains bit 0, so this checks the constant as
    // well as the byte.
    EXPECT_EQ(list->presence[AliasInstanceArrayPresenceByte] & AliasInstanceArrayPresenceBit, 1);

    const auto* instances = reinterpret_cast<const AliasInstanceArray*>(array);
    ASSERT_EQ(instances->count, 2u);
    EXPECT_EQ(instances->entries[0], nullptr);
    EXPECT_EQ(instances->entries[1], instance);
    EXPECT_EQ(instance->quest, quest);
    EXPECT_EQ(instance->alias, alias);
    EXPECT_EQ(alias->flags, 0x04);
}

} // namespace
