// Memory while a refusal composes its notice inside the simulated game: the usual templates need no
// allocation, and an allocation that fails, at each one in turn, gives the game the fallback text.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "QuietGame.h"
#include "RefusalFixture.h"
#include "RefusalSites.h"

namespace {

using namespace testing_refusal;

// The notices that one scan of the template composes need no memory of their own. Nor does one
// that a 599-byte item name fills: a quest's name that holds a "{" might make a placeholder of
// what follows it, but behind a full notice nothing that follows is shown.
TEST_F(Refusal, ComposesTheUsualTemplatesWithoutAllocating) {
    Install(false);
    sim::QuietenGameRoutines();
    const std::string longName(599, 'n');
    struct Notice {
        const char* message; // null: the built-in one
        const InventoryEntry* entry;
        std::string expected;
    };
    const Notice notices[] = {
        {nullptr, QuestHeld(), Composed},
        {"{item name}{br}{quest editorid} {quest formid} {item formid} {no placeholder}",
         QuestHeld(), "Amulet of Kings\nMQ101 0002C3D4 0001A2B3 {no placeholder}"},
        {"{item name}{quest name}", QuestHeld(sim::NamedItem(0x10, longName.c_str()), "{x}"),
         longName},
    };
    for (const Notice& notice : notices) {
        SCOPED_TRACE(notice.expected.substr(0, 40));
        if (notice.message) {
            Settings.Message = notice.message;
        }
        const std::size_t before = allocations::Count();
        sim::RefuseAt(sim::SiteA, notice.entry);
        EXPECT_EQ(allocations::Count(), before);
        EXPECT_GE(RingBufferAt(sim::Quiet().lastText), 0);
        EXPECT_EQ(sim::Quiet().lastText, notice.expected);
    }
}

// Every allocation of the composition is made to fail in turn: the game gets the fallback text
// each time, with its registers intact, until the composition has all the memory it needs. The
// "{" in front of the quest's name could become a placeholder with the text inserted behind it,
// so this template takes the six passes, which need working texts.
TEST_F(Refusal, OutOfMemoryWhileComposingGivesTheGameTheFallbackText) {
    Install(false);
    Settings.Message = "{item name} locked by: {{quest name}}";
    // The test bed's call records allocate; the quiet routines leave every allocation to the
    // plugin.
    sim::QuietenGameRoutines();
    const InventoryEntry* entry = QuestHeld();

    long composedWith = -1;
    for (long allowed = 0; allowed < 64 && composedWith < 0; ++allowed) {
        SCOPED_TRACE(allowed);
        sim::Quiet() = {};
        const std::string ringBefore = RingBytes();
        allocations::FailAfter(allowed);
        const sim::Resumed resumed = sim::RefuseAt(sim::SiteA, entry);
        allocations::FailAfter(-1);

        ExpectResumed(resumed, SiteA, entry, WayBack::BehindTheNotice);
        EXPECT_EQ(sim::Quiet().notices, 1u);
        if (RingBufferAt(sim::Quiet().lastText) >= 0) {
            composedWith = allowed;
            break;
        }
        EXPECT_EQ(sim::Quiet().lastText, Settings.FallbackMessage.c_str());
        // A composition that ran out of memory may have written some of the text into the buffer
        // it took, which no one is shown, and into no other; every buffer still ends in a zero.
        EXPECT_LE(BuffersChangedSince(ringBefore), 1u);
        for (const char* buffer : NoticeBuffers) {
            EXPECT_EQ(buffer[NoticeBufferBytes - 1], '\0');
        }
    }
    // At least one allocation was made to fail before the composition went through.
    EXPECT_GT(composedWith, 0);
    EXPECT_STREQ(sim::Quiet().lastText, "Amulet of Kings locked by: {The Blades}");
}

} // namespace
