// The notice buffers that a composed notice is handed over in, inside the simulated game: the
// bounded copy of at most 599 characters with its zero, and the ring, in which each notice stays as
// it was handed over until the ring comes round.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "RefusalFixture.h"
#include "RefusalSites.h"

namespace {

using namespace testing_refusal;

// Every buffer held a 599-byte notice before: a shorter one ends in a zero written behind it.
TEST_F(Refusal, CopiesAtMost599CharactersAndEndsAShorterTextWithAZero) {
    Install(false);
    Settings.Message = "{item name}";
    for (const std::size_t length : {599u, 600u, 601u, 1000u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length, 'n');
        sim::ClearCalls();
        sim::RefuseAt(sim::SiteA, QuestHeld(sim::NamedItem(0x10, name.c_str())));
        ASSERT_EQ(sim::Calls().notices.size(), 1u);
        EXPECT_EQ(sim::Calls().notices[0].text, name.substr(0, 599));
        EXPECT_EQ(BufferBytes(LastNoticeBuffer()), AsTheBufferHoldsIt(name.substr(0, 599)));

        sim::ClearCalls();
        sim::RefuseAt(sim::SiteB, QuestHeld(sim::NamedItem(0x11, "Ring")));
        ASSERT_EQ(sim::Calls().notices.size(), 1u);
        EXPECT_EQ(sim::Calls().notices[0].text, "Ring");
        EXPECT_EQ(BufferBytes(LastNoticeBuffer()), AsTheBufferHoldsIt("Ring"));
    }
}

// Each composed notice takes a buffer that none of the ring's other notices is in: a text stays
// as it was handed over while as many further notices are composed as the ring has buffers less
// one, and the next one after them takes the first buffer again.
TEST_F(Refusal, EachNoticeStaysAsHandedOverUntilTheRingComesRound) {
    Install(false);
    Settings.Message = "{item name}";
    std::vector<std::string> names;
    std::vector<const InventoryEntry*> entries;
    for (std::size_t i = 0; i <= NoticeRingBuffers; ++i) {
        names.push_back("Item " + std::to_string(i));
        entries.push_back(QuestHeld(sim::NamedItem(0x100 + i, names.back().c_str())));
    }
    std::vector<const char*> handed;
    for (std::size_t i = 0; i < NoticeRingBuffers; ++i) {
        sim::ClearCalls();
        sim::RefuseAt(i % 2 ? sim::SiteB : sim::SiteA, entries[i]);
        ASSERT_EQ(sim::Calls().notices.size(), 1u);
        handed.push_back(LastNoticeBuffer());
    }
    for (std::size_t i = 0; i < NoticeRingBuffers; ++i) {
        EXPECT_EQ(BufferBytes(handed[i]), AsTheBufferHoldsIt(names[i])) << "notice " << i;
    }

    sim::ClearCalls();
    sim::RefuseAt(sim::SiteA, entries[NoticeRingBuffers]);
    EXPECT_EQ(LastNoticeBuffer(), handed[0]);
    EXPECT_STREQ(handed[0], names[NoticeRingBuffers].c_str());
}

} // namespace
