// Refusals answered end to end inside the simulated game: the jumps are written into the game's
// code, the game enters each site as it does when it refuses an action, and the test reads what
// the game was resumed with and what its notice and message-box routines were asked to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Allocations.h"
#include "GameImage.h"
#include "GameWorld.h"
#include "HookStubs.h"
#include "PatchSites.h"
#include "QuietGame.h"
#include "RefusalHandler.h"
#include "RefusalSites.h"
#include "RelativeInstruction.h"
#include "RunChecks.h"
#include "Settings.h"
#include "WindowsDoubles.h"

namespace {

using namespace testing_run;

constexpr const char* Composed = "Amulet of Kings locked by: The Blades";
constexpr int OverrideKey = 0x47;

std::string Digits(std::size_t length) {
    std::string text(length, '0');
    for (std::size_t i = 0; i < length; ++i) {
        text[i] = static_cast<char>('0' + i % 10);
    }
    return text;
}

// What an earlier refusal left in every buffer of the ring: a notice as long as one can be, so
// that a shorter one written over it shows where it ends.
const std::string PreviousNotice = Digits(NoticeBufferBytes - 1);

// A buffer's 600 bytes as they are now.
std::string BufferBytes(const char* buffer) {
    return std::string(buffer, NoticeBufferBytes);
}

// A text written over the previous notice: its bytes and a zero, then what the buffer held behind
// them, which the game never reads, up to the buffer's last byte, which stays zero.
std::string AsTheBufferHoldsIt(const std::string& text) {
    if (text.size() + 1 >= NoticeBufferBytes) {
        return text + '\0';
    }
    return text + '\0' + PreviousNotice.substr(text.size() + 1) + '\0';
}

// The ring's buffer at an address, or -1 when the address is none of them.
int RingBufferAt(const void* address) {
    for (std::size_t i = 0; i < NoticeRingBuffers; ++i) {
        if (address == NoticeBuffers[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The buffers that no longer hold the notice the test's set-up left in each.
std::vector<int> RewrittenBuffers() {
    std::vector<int> rewritten;
    for (std::size_t i = 0; i < NoticeRingBuffers; ++i) {
        if (BufferBytes(NoticeBuffers[i]) != AsTheBufferHoldsIt(PreviousNotice)) {
            rewritten.push_back(static_cast<int>(i));
        }
    }
    return rewritten;
}

// All the ring's bytes, to show that a refusal left them alone.
std::string RingBytes() {
    return std::string(NoticeBuffers[0], NoticeRingBuffers * NoticeBufferBytes);
}

// How many buffers differ from what RingBytes() gave before.
std::size_t BuffersChangedSince(const std::string& ring) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i < NoticeRingBuffers; ++i) {
        changed +=
            BufferBytes(NoticeBuffers[i]) != ring.substr(i * NoticeBufferBytes, NoticeBufferBytes);
    }
    return changed;
}

std::uint32_t Address(const void* pointer) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

const GameForm* Amulet() {
    return sim::NamedItem(0x0001A2B3, "Amulet of Kings");
}

// An item held by a quest through a quest-object alias, behind an unrelated extra-data record.
const InventoryEntry* QuestHeld(const GameForm* item = Amulet(), const char* quest = "The Blades") {
    const GameQuest* holder = sim::Quest(0x0002C3D4, quest, "MQ101");
    const AliasInstance* instance = sim::Instance(holder, sim::Alias(QuestObjectAliasFlag));
    return sim::Entry(item, {sim::List({sim::OtherExtraData(), sim::AliasInstances({instance})})});
}

const InventoryEntry* HeldByNoQuest() {
    return sim::Entry(Amulet(), {sim::List({sim::OtherExtraData()})});
}

class Refusal : public testing::Test {
  protected:
    void SetUp() override {
        Settings = PluginSettings{};
        MessagePool.clear();
        sim::RestoreSiteCode();
        sim::ClearCalls();
        sim::ReplaceKeyState();
        for (char* buffer : NoticeBuffers) {
            std::memcpy(buffer, AsTheBufferHoldsIt(PreviousNotice).data(), NoticeBufferBytes);
        }
        savedWord = MessageBoxWord;
    }
    void TearDown() override {
        allocations::FailAfter(-1);
        sim::RestoreGameRoutines();
        sim::RestoreSiteCode();
        sim::RestoreKeyState();
        sim::ReleaseWorld();
        MessageBoxWord = savedWord;
        Settings = PluginSettings{};
    }
    void Install(bool messageBox) {
        Settings.ShowMessageBox = messageBox;
        ASSERT_TRUE(InstallPatches(Settings.ShowMessageBox));
    }

    std::uint32_t savedWord = 0;
};

// --- One refusal, at both sites, for each way it can end ---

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

// --- The bounded copy into the notice buffer ---

// The buffer that the game was handed for the last notice of sim::Calls().
const char* LastNoticeBuffer() {
    const std::uintptr_t address = sim::Calls().notices.back().textAddress;
    const char* buffer = reinterpret_cast<const char*>(address);
    EXPECT_GE(RingBufferAt(buffer), 0) << "the notice lies outside the ring";
    return buffer;
}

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

// --- Refusals one after another ---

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

// --- Memory while the notice is composed ---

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

// --- The ring of buffers ---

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

// --- Game threads refusing at once ---

// The notice that the game shows on each thread, and a composition held up in the game's dynamic
// cast until the test lets it go on: a game thread that the system puts to sleep while it
// composes.
thread_local const char* ShownOnThisThread;
const GameForm* HeldUpItem;
std::atomic<bool> HeldUp{false}, LetGo{false};

void __cdecl NoticeOnThisThread(const char* text, std::uint32_t, std::uint32_t) {
    ShownOnThisThread = text;
}

void* __cdecl HoldingUpCast(const void* object, std::int32_t, const void* sourceType,
                            const void* targetType, std::int32_t) {
    const auto target = reinterpret_cast<std::uintptr_t>(targetType);
    if (object == HeldUpItem && target == sim::FullNameComponentDescriptor) {
        HeldUp = true;
        while (!LetGo) {
            std::this_thread::yield();
        }
    }
    return sim::CastByClass(object, reinterpret_cast<std::uintptr_t>(sourceType), target);
}

void PointGameRoutineAt(std::uintptr_t routine, const void* target) {
    sim::WriteCode(routine,
                   sim::RelativeInstruction(routine, reinterpret_cast<std::uintptr_t>(target)));
}

// While one refusal's composition is held up, the other refusals come round the whole ring: they
// pass over the buffer it composes into, and its notice is its own when it goes on.
TEST_F(Refusal, PassesOverABufferThatAnotherRefusalIsComposingInto) {
    Install(false);
    Settings.Message = "{item name}";
    // The routines put back at the end are the recording ones.
    sim::QuietenGameRoutines();
    PointGameRoutineAt(sim::NoticeRoutine, reinterpret_cast<const void*>(NoticeOnThisThread));
    PointGameRoutineAt(sim::DynamicCastRoutine, reinterpret_cast<const void*>(HoldingUpCast));
    HeldUpItem = sim::NamedItem(0x200, "Held up");
    const InventoryEntry* heldUp = QuestHeld(HeldUpItem);
    const InventoryEntry* other = QuestHeld(sim::NamedItem(0x201, "On time"));

    HeldUp = false;
    LetGo = false;
    const char* heldUpText = nullptr;
    std::thread thread([&] {
        sim::RefuseAt(sim::SiteB, heldUp);
        heldUpText = ShownOnThisThread;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!HeldUp && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    if (!HeldUp) {
        LetGo = true;
        thread.join();
        FAIL() << "the refusal on the other thread never reached its item's name";
    }
    std::vector<const char*> others;
    for (std::size_t i = 0; i < 2 * NoticeRingBuffers; ++i) {
        sim::RefuseAt(sim::SiteA, other);
        others.push_back(ShownOnThisThread);
        EXPECT_STREQ(ShownOnThisThread, "On time");
    }
    LetGo = true;
    thread.join();

    ASSERT_GE(RingBufferAt(heldUpText), 0);
    EXPECT_STREQ(heldUpText, "Held up");
    EXPECT_EQ(std::count(others.begin(), others.end(), heldUpText), 0);
}

// Threads refusing at once take the ring's turns one each: in rounds of 15 refusals on each of
// four threads at once, every refusal takes the turn after the last one, so that a refusal after
// a round takes the buffer as many behind the one before the round as the round's refusals and
// its own say. A round of 60 stays short of the ring's 64, so that no refusal comes round to a
// buffer that another one is still composing into.
TEST_F(Refusal, ThreadsRefusingAtOnceEachTakeTheNextTurnOfTheRing) {
    constexpr int Threads = 4, EachInARound = 15, Rounds = 2000;
    static_assert(Threads * EachInARound < static_cast<int>(NoticeRingBuffers));
    Install(false);
    Settings.Message = "{item name}";
    sim::QuietenGameRoutines();
    PointGameRoutineAt(sim::NoticeRoutine, reinterpret_cast<const void*>(NoticeOnThisThread));
    PointGameRoutineAt(sim::DynamicCastRoutine, reinterpret_cast<const void*>(HoldingUpCast));
    HeldUpItem = nullptr; // no composition is held up
    std::vector<const InventoryEntry*> entries;
    for (int t = 0; t <= Threads; ++t) {
        entries.push_back(QuestHeld(sim::NamedItem(0x300 + t, "Item")));
    }

    std::atomic<int> round{-1}, done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            for (int r = 0; r < Rounds; ++r) {
                while (round.load() != r) {
                    std::this_thread::yield();
                }
                for (int i = 0; i < EachInARound; ++i) {
                    sim::RefuseAt(RefusalSites[t % 2].address, entries[t]);
                }
                ++done;
            }
        });
    }
    sim::RefuseAt(sim::SiteA, entries[Threads]);
    int last = RingBufferAt(ShownOnThisThread);
    int firstOff = -1;
    for (int r = 0; r < Rounds; ++r) {
        done = 0;
        round = r;
        while (done.load() != Threads) {
            std::this_thread::yield();
        }
        sim::RefuseAt(sim::SiteA, entries[Threads]);
        const int taken = RingBufferAt(ShownOnThisThread);
        if (firstOff < 0 &&
            taken != static_cast<int>((last + Threads * EachInARound + 1) % NoticeRingBuffers)) {
            firstOff = r;
        }
        last = taken;
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(firstOff, -1) << "in round " << firstOff << ", a refusal after the round took a "
                            << "buffer other than the count of refusals says";
}

} // namespace
