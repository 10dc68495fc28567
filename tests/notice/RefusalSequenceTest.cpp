// Refusals one after another inside the simulated game: each decides the override afresh, only a
// composed notice rewrites a buffer of the ring, and an empty fallback text is handed over as an
// empty text, never as null.
#include <gtest/gtest.h>

#include <string>

#include "RefusalFixture.h"
#include "RefusalSites.h"

namespace {

using namespace testing_refusal;

TEST_F(Refusal, EachRefusalDecidesTheOverrideAfreshAndOnlyAQuestRewritesTheBuffer) {
    Install(false);
    Settings.QuestItemOverrideKey = OverrideKey;
    const InventoryEntry* entry = QuestHeld();

    sim::SetKeyDown(OverrideKey, true);
    RefuseAndExpect(SiteA, entry, WayBack::PastTheNotice);

    sim::SetKeyDown(OverrideKey, false);
    RefuseAndExpect(SiteB, entry, WayBack::BehindTheNotice);
    EXPECT_STREQ(LastNoticeBuffer(), Composed);

    // Neither a fallback nor an override refusal touches a buffer of the ring.
    const std::string ring = RingBytes();
    RefuseAndExpect(SiteA, HeldByNoQuest(), WayBack::BehindTheNotice);
    RefuseAndExpect(SiteB, nullptr, WayBack::BehindTheNotice);
    sim::SetKeyDown(OverrideKey, true);
    RefuseAndExpect(SiteB, entry, WayBack::PastTheNotice);
    EXPECT_TRUE(RingBytes() == ring);

    ASSERT_EQ(sim::Calls().notices.size(), 3u);
    EXPECT_EQ(sim::Calls().notices[0].text, Composed);
    EXPECT_EQ(sim::Calls().notices[1].text, "Quest Item!");
    EXPECT_EQ(sim::Calls().notices[2].text, "Quest Item!");
}

TEST_F(Refusal, AnEmptyFallbackTextIsAnEmptyTextNeverNull) {
    Install(true);
    Settings.FallbackMessage.clear();
    Settings.QuestItemOverrideKey = OverrideKey;
    const char* fallback = Settings.FallbackMessage.c_str();

    sim::RefuseAt(sim::SiteA, HeldByNoQuest());
    ASSERT_EQ(sim::Calls().messageBoxes.size(), 1u);
    EXPECT_EQ(sim::Calls().messageBoxes[0].arguments[0], Address(fallback));
    EXPECT_EQ(sim::Calls().messageBoxes[0].text, "");

    sim::SetKeyDown(OverrideKey, true);
    const sim::Resumed resumed = RefuseAndExpect(SiteB, QuestHeld(), WayBack::PastTheNotice);
    EXPECT_EQ(resumed.eax, Address(fallback));
    EXPECT_EQ(*fallback, '\0');
}

} // namespace
