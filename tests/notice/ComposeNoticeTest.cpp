// Notice composition from items and quests laid out as the game lays them out: the template,
// the values read from the records with their fallbacks, the six placeholder passes, the
// detailed log line and the draw from the pool of templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComposedNotice.h"
#include "Files.h"
#include "GameImage.h"
#include "GameWorld.h"
#include "MessageDraw.h"
#include "RandValues.h"
#include "Settings.h"
#include "Texts.h"

namespace {

using namespace sim;
using testing_notice::ComposedNotice;
using testing_settings::RandAfterSeedOne;
using testing_texts::Repeated;

enum class ItemKind { Named, Unnamed };

struct CompositionCase {
    const char* name;
    const char* templateText; // null: the built-in template
    ItemKind kind;
    const char* itemName; // for a named item; null gives a component without a name
    std::uint32_t itemId;
    const char* questName;
    const char* editorId;
    std::uint32_t questId;
    std::string expected;
};

const GameForm* MakeItem(const CompositionCase& c) {
    return c.kind == ItemKind::Named ? NamedItem(c.itemId, c.itemName) : UnnamedItem(c.itemId);
}

constexpr std::uint32_t ItemId = 0x0001A2B3, QuestId = 0x000D9E3A;

// Texts longer than the notice buffer the caller copies into.
const std::string LongTemplate = std::string(700, 'x') + "{item name}";
const std::string GrowingTemplate = Repeated("{item name}", 10);
const std::string LongName(100, 'n');

std::vector<CompositionCase> CompositionCases() {
    return {
        {"BuiltInTemplate", nullptr, ItemKind::Named, "Amulet of Kings", ItemId,
         "The Mind of Madness", "DA16", QuestId, "Amulet of Kings locked by: The Mind of Madness"},
        {"AllSixPlaceholders",
         "{item name}/{item formid}/{quest name}/{quest formid}/{quest editorid}{br}!",
         ItemKind::Named, "Ring", ItemId, "Q", "MS11", QuestId, "Ring/0001A2B3/Q/000D9E3A/MS11\n!"},
        {"MatchedExactlyAndCaseSensitively",
         "{Item Name} {item  name} {itemname} {ITEM NAME} { item name} {BR} {br } {Quest Formid}",
         ItemKind::Named, "Ring", ItemId, "Q", "MS11", QuestId,
         "{Item Name} {item  name} {itemname} {ITEM NAME} { item name} {BR} {br } {Quest Formid}"},
        {"RepeatedPlaceholdersAndExtraBraces",
         "{item name}{item name}|{br}{br}|{{quest name}}|{quest editorid} {quest editorid}",
         ItemKind::Named, "Ring", ItemId, "Q", "MS11", QuestId, "RingRing|\n\n|{Q}|MS11 MS11"},
        {"ItemNameExpandedByLaterPassesOnly", "{item name}", ItemKind::Named,
         "{br}{item name}{item formid}{quest name}", ItemId, "Q", "MS11", QuestId,
         "{br}{item name}0001A2B3Q"},
        {"QuestNameExpandedByLaterPassesOnly", "{quest name}", ItemKind::Named, "Ring", ItemId,
         "{br}{item name}{quest name}{quest formid}{quest editorid}", "MS11", QuestId,
         "{br}{item name}{quest name}000D9E3AMS11"},
        {"EditorIdNeverExpanded", "{quest editorid}", ItemKind::Named, "Ring", ItemId, "Q",
         "{br}{item name}{quest name}{quest editorid}", QuestId,
         "{br}{item name}{quest name}{quest editorid}"},
        {"EditorIdStandingInForTheNameMeetsTheLastPass", "{quest name}", ItemKind::Named, "Ring",
         ItemId, nullptr, "E{quest editorid}", QuestId, "EE{quest editorid}"},
        {"ItemWithoutNameComponent", "[{item name}]", ItemKind::Unnamed, nullptr, ItemId, "Q",
         "MS11", QuestId, "[(item)]"},
        {"NameComponentWithNullName", "[{item name}]", ItemKind::Named, nullptr, ItemId, "Q",
         "MS11", QuestId, "[]"},
        {"NameComponentWithEmptyName", "[{item name}]", ItemKind::Named, "", ItemId, "Q", "MS11",
         QuestId, "[]"},
        {"QuestWithoutNameNamedByEditorId", "[{quest name}|{quest editorid}]", ItemKind::Named,
         "Ring", ItemId, nullptr, "MS11", QuestId, "[MS11|MS11]"},
        {"QuestWithEmptyNameNamedByEditorId", "[{quest name}|{quest editorid}]", ItemKind::Named,
         "Ring", ItemId, "", "MS11", QuestId, "[MS11|MS11]"},
        {"QuestWithNeitherNameNorEditorId", "[{quest name}|{quest editorid}]", ItemKind::Named,
         "Ring", ItemId, nullptr, nullptr, QuestId, "[|]"},
        {"SmallIdentifiersWithLeadingZeros", "{item formid} {quest formid}", ItemKind::Named,
         "Ring", 0x0000000A, "Q", "MS11", 0x00000000, "0000000A 00000000"},
        {"LargeIdentifiersInUpperCase", "{item formid} {quest formid}", ItemKind::Unnamed, nullptr,
         0xABCDEF01, "Q", "MS11", 0xFFFFFFFF, "ABCDEF01 FFFFFFFF"},
        {"EmptyTemplate", "", ItemKind::Named, "Ring", ItemId, "Q", "MS11", QuestId, ""},
        {"OnlyPlaceholdersWithEmptyValues", "{item name}{quest editorid}", ItemKind::Named, "",
         ItemId, "Q", nullptr, QuestId, ""},
        {"LongTemplateReturnedWhole", LongTemplate.c_str(), ItemKind::Named, "Ring", ItemId, "Q",
         "MS11", QuestId, std::string(700, 'x') + "Ring"},
        {"GrowingPastTheBufferReturnedWhole", GrowingTemplate.c_str(), ItemKind::Named,
         LongName.c_str(), ItemId, "Q", "MS11", QuestId, Repeated(LongName, 10)},
    };
}

class Composition : public testing::Test {
  protected:
    void SetUp() override {
        Settings = PluginSettings{};
        MessagePool.clear();
        ReleaseWorld();
        ClearCalls();
    }
    void TearDown() override {
        Settings = PluginSettings{};
        MessagePool.clear();
    }
    // What the plugin printed while composing; the log has no file in this program.
    std::string Printed(const GameForm* item, const GameQuest* quest, std::string* notice) {
        testing_files::BeginStdoutCapture(
            testing_files::Join(testing_files::FreshFolder(), "stdout.txt"));
        *notice = ComposedNotice(item, quest);
        return testing_files::EndStdoutCapture();
    }
};

class CompositionTable : public Composition, public testing::WithParamInterface<CompositionCase> {};

TEST_P(CompositionTable, ComposesTheNotice) {
    const CompositionCase& c = GetParam();
    if (c.templateText) {
        Settings.Message = c.templateText;
    }
    const GameQuest* quest = Quest(c.questId, c.questName, c.editorId);
    EXPECT_EQ(ComposedNotice(MakeItem(c), quest), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompositionTable, testing::ValuesIn(CompositionCases()),
                         [](const testing::TestParamInfo<CompositionCase>& info) {
                             return std::string(info.param.name);
                         });

// The item's name is asked of the game's cast once, with the game's five arguments.
TEST_F(Composition, CastsTheItemOnceToItsNameComponent) {
    const GameForm* item = NamedItem(ItemId, "Ring");
    ComposedNotice(item, Quest(QuestId, "Q", "MS11"));
    ASSERT_EQ(Calls().casts.size(), 1u);
    const CastCall& call = Calls().casts[0];
    EXPECT_EQ(call.object, item);
    EXPECT_EQ(call.vfDelta, 0);
    EXPECT_EQ(call.sourceType, FormDescriptor);
    EXPECT_EQ(call.targetType, FullNameComponentDescriptor);
    EXPECT_EQ(call.isReference, 0);
}

// Without an item or a quest the fallback text comes back as stored, and nothing else happens:
// no cast, no log line, no draw from the pool.
TEST_F(Composition, MissingItemOrQuestGivesTheFallbackTextVerbatim) {
    Settings.FallbackMessage = "Keep {item name}{br}out";
    Settings.DetailedLog = true;
    Settings.PickRandomMessage = true;
    MessagePool = {"pool {item name}", "other"};
    const GameForm* item = NamedItem(ItemId, "Ring");
    const GameQuest* quest = Quest(QuestId, "Q", "MS11");
    const std::pair<const GameForm*, const GameQuest*> missing[] = {
        {nullptr, quest}, {item, nullptr}, {nullptr, nullptr}};
    for (const auto& [form, owner] : missing) {
        SeedMessageDraw(1);
        std::string notice;
        EXPECT_EQ(Printed(form, owner, &notice), "");
        EXPECT_EQ(notice, "Keep {item name}{br}out");
        EXPECT_EQ(NextMessageDraw(), RandAfterSeedOne[0]);
    }
    EXPECT_TRUE(Calls().casts.empty());
}

TEST_F(Composition, DetailedLogWritesTheValuesAsTheyAre) {
    Settings.DetailedLog = true;
    std::string notice;
    // A per cent sign in a value is printed as it is: the values are arguments, not the format.
    EXPECT_EQ(
        Printed(NamedItem(ItemId, "100% {item name} %s"), Quest(QuestId, "Q", "MS11"), &notice),
        "Item: 0001A2B3 '100% {item name} %s'  Quest: 000D9E3A MS11 'Q'\n");
    EXPECT_EQ(Printed(UnnamedItem(0x7), Quest(0xFF0000AB, nullptr, "MQ101"), &notice),
              "Item: 00000007 '(item)'  Quest: FF0000AB MQ101 'MQ101'\n");
    // Without an editor identifier two blanks stand between the identifier and the name.
    EXPECT_EQ(Printed(NamedItem(ItemId, ""), Quest(QuestId, "Main", nullptr), &notice),
              "Item: 0001A2B3 ''  Quest: 000D9E3A  'Main'\n");
    EXPECT_EQ(notice, " locked by: Main");
}

TEST_F(Composition, WritesNoLogLineUnlessAskedTo) {
    std::string notice;
    EXPECT_EQ(Printed(NamedItem(ItemId, "Ring"), Quest(QuestId, "Q", "MS11"), &notice), "");
    EXPECT_EQ(notice, "Ring locked by: Q");
}

// The draw from the pool, with random choice on and the draws seeded with 1: each notice draws
// anew, rand's value modulo the size of the pool, and Message plays no part; with no pool the
// template stays Message and nothing is drawn.
struct PoolDrawCase {
    const char* name;
    std::vector<std::string> pool;
    std::vector<std::string> notices; // one after the other
};

const PoolDrawCase PoolDrawCases[] = {
    {"PoolOfOneIsUsedForEveryNotice",
     {"pool {item name}{br}{quest name}"},
     std::vector<std::string>(5, "pool Ring\nQ")},
    // The first seven of RandAfterSeedOne, 41, 18467, 6334, 26500, 19169, 15724, 11478, modulo 5.
    {"PoolOfSeveralIsDrawnFromForEachNotice",
     {"A {item name}", "B {item name}", "C {item name}", "D {item name}", "E {item name}"},
     {"B Ring", "C Ring", "E Ring", "A Ring", "E Ring", "E Ring", "D Ring"}},
    // Should the pool be empty with the random choice on, the template stays the configured one.
    {"EmptyPoolKeepsTheTemplateWithoutADraw", {}, {"message Ring", "message Ring"}},
};

class PoolDraw : public Composition, public testing::WithParamInterface<PoolDrawCase> {};

TEST_P(PoolDraw, DrawsOneTemplateForEachNotice) {
    const PoolDrawCase& c = GetParam();
    Settings.Message = "message {item name}";
    Settings.PickRandomMessage = true;
    for (const std::string& entry : c.pool) {
        ASSERT_TRUE(MessagePool.Append(entry));
    }
    const GameForm* item = NamedItem(ItemId, "Ring");
    const GameQuest* quest = Quest(QuestId, "Q", "MS11");
    SeedMessageDraw(1);
    std::vector<std::string> notices;
    for (std::size_t i = 0; i < c.notices.size(); ++i) {
        notices.push_back(ComposedNotice(item, quest));
    }
    EXPECT_EQ(notices, c.notices);
    const std::size_t draws = c.pool.empty() ? 0 : c.notices.size();
    EXPECT_EQ(NextMessageDraw(), RandAfterSeedOne[draws]) << "draws other than one per notice";
}

INSTANTIATE_TEST_SUITE_P(Cases, PoolDraw, testing::ValuesIn(PoolDrawCases),
                         [](const testing::TestParamInfo<PoolDrawCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
