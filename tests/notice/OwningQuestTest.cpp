// The owning quest lookup against record graphs laid out as the game lays them out, with the
// simulated game's dynamic cast answering by class and recording every call.
#include <gtest/gtest.h>

#include <algorithm>

#include "Allocations.h"
#include "GameImage.h"
#include "GameWorld.h"
#include "OwningQuest.h"

namespace {

using namespace sim;

// The bit an alias must carry for its quest to count as the owner. Each table case builds a small
// graph of entry, nodes, lists, arrays and instances; one test body then runs the lookup on it and
// compares both the quest found and the number of casts made. The cast count shows how far the
// search went, which the result alone cannot. Later tests call the array search directly to check
// its cast arguments and its presence bit, and last comes a check that a lookup leaves the heap
// alone.
constexpr std::uint8_t QuestObject = 0x04;

// What a case builds and what the lookup is to make of it.
struct Lookup {
    const InventoryEntry* entry;
    const GameQuest* owner; // null: no quest owns the item
    // One cast is expected for each chain record examined, so too high a number means searching
    // past the answer and too low a number means records passed over.
    std::size_t casts;      // dynamic casts the lookup is to make
};

struct LookupCase {
    const char* name;
    // A function rather than a finished graph: the table is set up before any test runs, while the
    // records must be made after SetUp has called ReleaseWorld.
    Lookup (*build)();
};

// A quest that holds the object through a flagged alias.
const AliasInstance* Holding(const GameQuest* quest) {
    return Instance(quest, Alias(QuestObject));
}

const LookupCase LookupCases[] = {
    {"NullEntry",
     [] {
         return Lookup{nullptr, nullptr, 0};
     }},
    {"NullFormDespiteFlaggedInstance",
     [] {
         const GameQuest* q = Quest(1, "Q", "EQ");
         // The list does hold a quest object, so a null owner with 0 casts shows that the missing
         // form ends the lookup before any chain is walked.
         return Lookup{Entry(nullptr, {List({AliasInstances({Holding(q)})})}), nullptr, 0};
     }},
    {"NoExtraLists",
     [] {
         // Here the entry has no node at all; in the next case there is a node, but its list is
         // null.
         return Lookup{EntryRaw(UnnamedItem(1), nullptr), nullptr, 0};
     }},
    {"OnlyNodeWithoutList",
     [] {
         return Lookup{Entry(UnnamedItem(1), {nullptr}), nullptr, 0};
     }},
    {"NodesWithoutListThenAHolder",
     [] {
         const GameQuest* q = Quest(1, "Q", "EQ");
         const ExtraDataList* list = List({AliasInstances({Holding(q)})});
         // Nodes without a list are stepped over and do not end the walk; the single cast belongs
         // to the third node.
         return Lookup{Entry(UnnamedItem(2), {nullptr, nullptr, list}), q, 1};
     }},
    {"PresenceBitClearWithoutAnyCast",
     [] {
         const GameQuest* q = Quest(1, "Q", "EQ");
         // The chain contains a holder, yet the clear bit must keep it from being searched: 0
         // casts, not 1 cast with its result dropped.
         const ExtraDataList* list = List({AliasInstances({Holding(q)})}, Presence::Clear);
         return Lookup{Entry(UnnamedItem(2), {list}), nullptr, 0};
     }},
    {"NoPresenceBitmapWithoutAnyCast",
     [] {
         const GameQuest* q = Quest(1, "Q", "EQ");
         const ExtraDataList* list = List({AliasInstances({Holding(q)})}, Presence::NoBitmap);
         return Lookup{Entry(UnnamedItem(2), {list}), nullptr, 0};
     }},
    {"EmptyChain",
     [] {
         return Lookup{Entry(UnnamedItem(1), {List({})}), nullptr, 0};
     }},
    {"ChainWithoutArray",
     [] {
         const ExtraDataList* list = List({OtherExtraData(), OtherExtraData()});
         // Both records are cast and refused, then the chain ends: 2 casts and no owner.
         return Lookup{Entry(UnnamedItem(1), {list}), nullptr, 2};
     }},
    {"ArrayAfterOtherRecords",
     [] {
         const GameQuest* q = Quest(1, "Q", "EQ");
         const ExtraDataList* list =
             List({OtherExtraData(), OtherExtraData(), AliasInstances({Holding(q)})});
         return Lookup{Entry(UnnamedItem(2), {list}), q, 3};
     }},
    {"ArrayOfADerivedClass",
     [] {
         const GameQuest* q = Quest(1, "Q", "EQ");
         // Comparing a record's exact class would miss this array; it is found because the dynamic
         // cast also accepts derived classes.
         const ExtraData* array = AliasInstances({Holding(q)}, DerivedAliasInstanceArrayClass);
         return Lookup{Entry(UnnamedItem(2), {List({array})}), q, 1};
     }},
    {"OnlyTheFirstArrayOfAChainCounts",
     [] {
         const GameQuest* q = Quest(1, "Q", "EQ");
         const ExtraDataList* list = List({AliasInstances({}), AliasInstances({Holding(q)})});
         // The first array is empty and still ends the search of this chain, so the second is not
         // even cast: 1 cast, no owner.
         return Lookup{Entry(UnnamedItem(2), {list}), nullptr, 1};
     }},
    {"CountZeroThenANodeThatHolds",
     [] {
         const GameQuest* q = Quest(1, "Q", "EQ");
         // With count 0 the entries are never read, wherever they point.
         const auto* unreadable = reinterpret_cast<const AliasInstance* const*>(0x10);
         const ExtraDataList* empty = List({AliasInstancesRaw(unreadable, 0)});
         const ExtraDataList* holder = List({AliasInstances({Holding(q)})});
         // An empty array ends only its own node's search. Each list costs one cast, 2 together.
         return Lookup{Entry(UnnamedItem(2), {empty, holder}), q, 2};
     }},
    {"NullEntriesPointerPassedOver",
     [] {
         const GameQuest* q = Quest(1, "Q", "EQ");
         // A count of 3 with no table behind it: the count alone does not permit reading, and the
         // pointer has to be checked too.
         const ExtraDataList* broken = List({AliasInstancesRaw(nullptr, 3)});
         const ExtraDataList* holder = List({AliasInstances({Holding(q)})});
         return Lookup{Entry(UnnamedItem(2), {broken, holder}), q, 2};
     }},
    {"FlagOneDoesNotQualifyFlagFourDoes",
     [] {
         const GameQuest* q1 = Quest(1, "Q1", "E1");
         const GameQuest* q2 = Quest(2, "Q2", "E2");
         const ExtraData* array =
             AliasInstances({Instance(q1, Alias(0x01)), Instance(q2, Alias(0x04))});
         return Lookup{Entry(UnnamedItem(3), {List({array})}), q2, 1};
     }},
    {"EveryFlagButFourDoesNotQualify",
     [] {
         const GameQuest* q = Quest(1, "Q", "EQ");
         // 0xFB is 0xFF without 0x04, so masking with the quest-object bit gives 0.
         const ExtraData* array = AliasInstances({Instance(q, Alias(0xFB))});
         return Lookup{Entry(UnnamedItem(2), {List({array})}), nullptr, 1};
     }},
    // Bits besides the quest-object bit change nothing.
    {"EveryFlagQualifies",
     [] {
         const GameQuest* q = Quest(1, "Q", "EQ");
         const ExtraData* array = AliasInstances({Instance(q, Alias(0xFF))});
         return Lookup{Entry(UnnamedItem(2), {List({array})}), q, 1};
     }},
    // The table holds a flagged instance behind the last entry that the array counts.
    {"NoEntryBehindTheLastIsRead",
     [] {
         const GameQuest* q1 = Quest(1, "Q1", "E1");
         const GameQuest* q2 = Quest(2, "Q2", "E2");
         const auto* table = reinterpret_cast<const AliasInstanceArray*>(
             AliasInstances({Instance(q1, Alias(0x01)), Holding(q2)}));
         // The two-entry table is reused with a count of 1. Reading one entry too many would find
         // q2 and return it instead of null.
         const ExtraData* array = AliasInstancesRaw(table->entries, 1);
         return Lookup{Entry(UnnamedItem(3), {List({array})}), nullptr, 1};
     }},
    {"FirstOfTwoFlaggedWins",
     [] {
         const GameQuest* q1 = Quest(1, "Q1", "E1");
         const GameQuest* q2 = Quest(2, "Q2", "E2");
         const ExtraData* array = AliasInstances({Holding(q1), Holding(q2)});
         return Lookup{Entry(UnnamedItem(3), {List({array})}), q1, 1};
     }},
    {"NullElementsQuestsAndAliasesSkipped",
     [] {
         const GameQuest* q1 = Quest(1, "Q1", "E1");
         const GameQuest* q2 = Quest(2, "Q2", "E2");
         // Each of the first three elements lacks a different pointer: the instance, its quest,
         // its alias. Every one must be tested before it is followed, and none may stop the loop
         // before q2.
         const ExtraData* array = AliasInstances(
             {nullptr, Instance(nullptr, Alias(QuestObject)), Instance(q1, nullptr), Holding(q2)});
         return Lookup{Entry(UnnamedItem(3), {List({array})}), q2, 1};
     }},
    {"NoQualifyingInstanceAnywhere",
     [] {
         const GameQuest* q = Quest(1, "Q", "EQ");
         const ExtraDataList* first = List({AliasInstances({Instance(q, Alias(0x00))})});
         const ExtraDataList* second = List({OtherExtraData(), AliasInstances({nullptr})});
         // The first list costs 1 cast, the second 2, one for the other record and one for its
         // array: 3 in all.
         return Lookup{Entry(UnnamedItem(2), {first, second}), nullptr, 3};
     }},
    {"EarlierNodeWinsAndLaterNodesAreNotSearched",
     [] {
         const GameQuest* q1 = Quest(1, "Q1", "E1");
         const GameQuest* q2 = Quest(2, "Q2", "E2");
         const ExtraDataList* first = List({AliasInstances({Holding(q1)})});
         const ExtraDataList* second = List({AliasInstances({Holding(q2)})});
         // A second cast would mean that the later list was searched although the owner was
         // already known.
         return Lookup{Entry(UnnamedItem(3), {first, second}), q1, 1};
     }},
    {"LaterNodeAfterNonQualifyingArray",
     [] {
         const GameQuest* q1 = Quest(1, "Q1", "E1");
         const GameQuest* q2 = Quest(2, "Q2", "E2");
         const ExtraDataList* first = List({AliasInstances({Instance(q1, Alias(0x01))})});
         const ExtraDataList* second = List({AliasInstances({Holding(q2)})});
         return Lookup{Entry(UnnamedItem(3), {first, second}), q2, 2};
     }},
};

class OwningQuest : public testing::TestWithParam<LookupCase> {
  protected:
    void SetUp() override {
        ReleaseWorld();
        // The test compares the total number of recorded casts, so the record has to start empty.
        ClearCalls();
    }
};

TEST_P(OwningQuest, FindsTheFirstQuestObjectHolder) {
    const Lookup lookup = GetParam().build();
    // Pointers are compared, so the very quest record built for the case must come back, not one
    // with equal contents.
    EXPECT_EQ(FindOwningQuest(lookup.entry), lookup.owner);
    EXPECT_EQ(Calls().casts.size(), lookup.casts);
}

INSTANTIATE_TEST_SUITE_P(Cases, OwningQuest, testing::ValuesIn(LookupCases),
                         [](const testing::TestParamInfo<LookupCase>& info) {
                             // The case name becomes part of the test's name, so it must be unique
                             // in the table and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

class AliasInstanceArrayLookup : public testing::Test {
  protected:
    void SetUp() override {
        ReleaseWorld();
        ClearCalls();
    }
};

// Each chain record is tested once, in chain order, with the game's five arguments; what comes
// back is the chain record, not what the cast returned.
TEST_F(AliasInstanceArrayLookup, CastsEachRecordAndReturnsTheChainRecord) {
    const ExtraData* first = OtherExtraData();
    const ExtraData* second = OtherExtraData();
    const ExtraData* array = AliasInstances({Holding(Quest(1, "Q", "EQ"))});
    const ExtraData* behind = AliasInstances({});
    // The array at the end is there to be left alone: the search has to stop at the one before it.
    const ExtraDataList* list = List({first, second, array, behind});

    const AliasInstanceArray* found = FindAliasInstanceArray(list);
    EXPECT_EQ(static_cast<const void*>(found), static_cast<const void*>(array));
    // The simulated cast answers with an address other than the record's, so returning the cast's
    // result would be noticed here.
    EXPECT_NE(static_cast<const void*>(found), AliasInstanceArrayCastResult());

    const ExtraData* expected[] = {first, second, array};
    // The loop below indexes three calls, so any other number must end the test first.
    ASSERT_EQ(Calls().casts.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const CastCall& call = Calls().casts[i];
        EXPECT_EQ(call.object, expected[i]) << i;
        EXPECT_EQ(call.vfDelta, 0) << i;
        EXPECT_EQ(call.sourceType, ExtraDataDescriptor) << i;
        EXPECT_EQ(call.targetType, AliasInstanceArrayDescriptor) << i;
        EXPECT_EQ(call.isReference, 0) << i;
    }
}

// Only bit 0 of byte 0x11 of the bitmap decides whether the chain is searched.
TEST_F(AliasInstanceArrayLookup, ReadsOnlyBitZeroOfPresenceByte17) {
    const ExtraData* array = AliasInstances({});
    const ExtraDataList* list = List({array});
    // The record declares its bitmap read-only; the test changes it in place to try two patterns
    // on the same list.
    auto* bitmap = const_cast<std::uint8_t*>(list->presence);
    std::fill(bitmap, bitmap + 0x18, std::uint8_t{0});
    bitmap[0x11] = 0x01;
    EXPECT_EQ(static_cast<const void*>(FindAliasInstanceArray(list)),
              static_cast<const void*>(array));

    std::fill(bitmap, bitmap + 0x18, std::uint8_t{0xFF});
    // The reverse of the first pattern: every bit in the 0x18 bytes is set except the one that
    // counts.
    bitmap[0x11] = 0xFE;
    // Drops the cast made by the first half, so that the check for no casts speaks of the second
    // search alone.
    ClearCalls();
    EXPECT_EQ(FindAliasInstanceArray(list), nullptr);
    EXPECT_TRUE(Calls().casts.empty());
}

// The lookup takes nothing from the heap. The simulated game records each cast in a growing
// list, so the count is taken once that list has room for the casts of one lookup.
TEST(OwningQuestCost, AllocatesNothing) {
    ReleaseWorld();
    ClearCalls();
    const GameQuest* q = Quest(1, "Q", "EQ");
    const ExtraDataList* lists[] = {
        List({OtherExtraData(), AliasInstances({Instance(q, Alias(0x01))})}),
        List({OtherExtraData()}, Presence::Clear),
        List({OtherExtraData(), OtherExtraData(), AliasInstances({nullptr, Holding(q)})}),
    };
    const InventoryEntry* entry = Entry(UnnamedItem(2), {lists[0], nullptr, lists[1], lists[2]});
    // The first list takes 2 casts, the node without a list and the list with its bit clear take
    // none, and the last takes 3.
    constexpr std::size_t castsPerLookup = 5;
    // Runs at least once and repeats until 5 more casts fit without growth. With 5 casts recorded
    // and room for 6, for example, only 1 place is free and another round follows.
    do {
        ASSERT_EQ(FindOwningQuest(entry), q);
    } while (Calls().casts.capacity() - Calls().casts.size() < castsPerLookup);

    const std::size_t before = allocations::Count();
    // The result is kept and checked afterwards, so that only the lookup itself runs between the
    // two counts.
    const GameQuest* found = FindOwningQuest(entry);
    EXPECT_EQ(allocations::Count(), before);
    EXPECT_EQ(found, q);
}

} // namespace
