// One refusal at each site inside the simulated game, for each way it can end: the composed notice
// or the fallback text, shown as the game's notice or in a message box, or the override key's way
// past the notice, each with the registers and the stack that the game is resumed with.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "RefusalFixture.h"
#include "RefusalSites.h"

namespace {

using namespace testing_refusal;

enum class Holder { Quest, NoQuest, NoEntry };

struct Case {
    const char* name;
    Holder holder;
    int key;      // the configured override key
    bool keyDown; // whether OverrideKey is held during the refusal
    bool messageBox;
    bool overridden; // expected: the override continuation
    bool composed;   // expected: the composed notice rather than the fallback text
};

const Case Cases[] = {
    {"QuestFound", Holder::Quest, 0, false, false, false, true},
    {"NoQuest", Holder::NoQuest, 0, false, false, false, false},
    {"NullEntry", Holder::NoEntry, 0, false, false, false, false},
    {"OverrideKeyDown", Holder::Quest, OverrideKey, true, false, true, false},
    // The key double answers "pressed since the last query" for a key that is up.
    {"OverrideKeyUp", Holder::Quest, OverrideKey, false, false, false, true},
    // Held, but not configured: the key state is never asked.
    {"NoOverrideKey", Holder::Quest, 0, true, false, false, true},
    {"MessageBoxQuestFound", Holder::Quest, 0, false, true, false, true},
    {"MessageBoxNoQuest", Holder::NoQuest, 0, false, true, false, false},
    {"MessageBoxOverride", Holder::Quest, OverrideKey, true, true, true, false},
};

class OneRefusal : public Refusal,
                   public testing::WithParamInterface<std::tuple<RefusalSite, Case>> {};

TEST_P(OneRefusal, ResumesTheGameWithTheTextAndItsRegisters) {
    const auto& [site, c] = GetParam();
    Install(c.messageBox);
    Settings.QuestItemOverrideKey = c.key;
    sim::SetKeyDown(OverrideKey, c.keyDown);
    // The stub hands on the word captured at mapping, not what the game's cell holds now.
    MessageBoxWord = 0x5EED0001;
    sim::WriteCell(sim::MessageBoxWordCell, 0x0BADCE11);
    const InventoryEntry* entry = c.holder == Holder::Quest     ? QuestHeld()
                                  : c.holder == Holder::NoQuest ? HeldByNoQuest()
                                                                : nullptr;
    sim::ClearCalls();

    const sim::Resumed resumed = sim::RefuseAt(site.address, entry);

    // A composed notice is in one buffer of the ring, the only one rewritten.
    const std::vector<int> rewritten = RewrittenBuffers();
    ASSERT_EQ(rewritten.size(), c.composed ? 1u : 0u);
    const char* expected =
        c.composed ? NoticeBuffers[rewritten[0]] : Settings.FallbackMessage.c_str();
    if (c.composed) {
        EXPECT_EQ(BufferBytes(expected), AsTheBufferHoldsIt(Composed));
    }
    const sim::GameCalls& calls = sim::Calls();
    ExpectResumed(resumed, site, entry,
                  c.overridden ? WayBack::PastTheNotice : WayBack::BehindTheNotice);
    EXPECT_EQ(sim::KeysAsked(), c.key ? std::vector<int>{c.key} : std::vector<int>{});

    if (c.overridden) {
        EXPECT_EQ(resumed.eax, Address(expected));
        EXPECT_TRUE(calls.notices.empty());
        EXPECT_TRUE(calls.messageBoxes.empty());
        EXPECT_TRUE(calls.casts.empty()) << "no quest is looked for";
    } else if (c.messageBox) {
        EXPECT_TRUE(calls.notices.empty());
        ASSERT_EQ(calls.messageBoxes.size(), 1u);
        const sim::MessageBoxCall& box = calls.messageBoxes[0];
        EXPECT_EQ(box.text, expected);
        const std::uint32_t arguments[7] = {Address(expected), 0, 0, 25, 4, 0x5EED0001, 0};
        EXPECT_EQ(std::vector<std::uint32_t>(box.arguments, box.arguments + 7),
                  std::vector<std::uint32_t>(arguments, arguments + 7));
        ExpectCallerRegisters(box.caller, sim::RefusalRegisters(site.address, entry));
        // Seven arguments and the return address.
        EXPECT_EQ(box.caller.esp + 32, resumed.espAtSite);
    } else {
        EXPECT_TRUE(calls.messageBoxes.empty());
        ASSERT_EQ(calls.notices.size(), 1u);
        const sim::NoticeCall& notice = calls.notices[0];
        EXPECT_EQ(notice.textAddress, Address(expected));
        EXPECT_EQ(notice.text, expected);
        EXPECT_EQ(notice.second, 0u);
        EXPECT_EQ(notice.third, 1u);
        ExpectCallerRegisters(notice.caller, sim::RefusalRegisters(site.address, entry));
        // The game's three arguments and the return address.
        EXPECT_EQ(notice.caller.esp + 16, resumed.espAtSite);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OneRefusal,
                         testing::Combine(testing::Values(SiteA, SiteB), testing::ValuesIn(Cases)),
                         [](const testing::TestParamInfo<OneRefusal::ParamType>& info) {
                             return std::string("Site") + std::get<0>(info.param).name + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
