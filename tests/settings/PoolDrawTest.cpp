// Notices drawn from the pool that the load filled: the seed set on the loading thread reaches
// the draws on another thread, and the draws over a pool follow rand and reach every entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ComposedNotice.h"
#include "GameFolder.h"
#include "GameWorld.h"
#include "MessageDraw.h"
#include "RandValues.h"
#include "Settings.h"
#include "SettingsFile.h"
#include "Texts.h"

namespace {

using namespace testing_settings;
using testing_notice::ComposedNotice;
using testing_texts::PoolKey;

// The two-digit number sets each template apart, so a notice can be traced to its entry: Entry(7)
// gives "entry 07: {item name} held by {quest name}".
std::string Entry(int n) {
    char text[64];
    std::snprintf(text, sizeof text, "entry %02d: {item name} held by {quest name}", n);
    return text;
}

// What the notice says when the pool entry with that number was drawn.
std::string NoticeFromEntry(int n) {
    char text[64];
    std::snprintf(text, sizeof text, "entry %02d: Amulet held by The Quest", n);
    return text;
}

// Random choice on, Message set so that a notice built from it would show, and a pool of
// `entries` templates under the keys Message01 onwards.
std::string SettingsWithPool(int entries) {
    std::string file = "[Main]\r\nMessage=not drawn {item name}\r\nPickRandomMessage=1\r\n"
                       "[Random Messages]\r\n";
    // Keys count up from 1 without a gap, so the entry of key n lies at index n - 1 of the pool.
    // The tests therefore add 1 to a remainder to get the entry's number.
    for (int n = 1; n <= entries; ++n) {
        file += PoolKey(n) + "=" + Entry(n) + "\r\n";
    }
    return file;
}

// The names given to the item and quest here must match the words that NoticeFromEntry writes.
class PoolDraw : public testing::Test {
  protected:
    void SetUp() override {
        folder = EnterFreshGameFolder();
        item = sim::NamedItem(0x0001ABCD, "Amulet");
        quest = sim::Quest(0x00012345, "The Quest", "TQ01");
    }
    void TearDown() override {
        sim::ReleaseWorld();
        LeaveGameFolder();
    }

    std::string folder;
    const GameForm* item = nullptr;
    const GameQuest* quest = nullptr;
};

TEST_F(PoolDraw, DrawsOnAnotherThreadFollowTheSeedSetWhileLoading) {
    constexpr int Entries = 5;
    constexpr std::size_t Notices = 40;
    WriteSettingsFile(folder, SettingsWithPool(Entries));
    // A load that left the generator alone would go on from this seed and not from the clock.
    SeedMessageDraw(0x5EED);

    // The seed is the time in whole seconds, and the second may change during the load. The times
    // before and after enclose it, and the loop below tries each second between them.
    const std::time_t loadStart = std::time(nullptr);
    bool loaded = false;
    std::thread loader([&] { loaded = LoadSettings(); });
    loader.join();
    ASSERT_TRUE(loaded);
    const std::time_t loadEnd = std::time(nullptr);
    ASSERT_EQ(MessagePool.size(), static_cast<std::size_t>(Entries));

    std::vector<std::string> notices;
    std::thread game([&] {
        for (std::size_t i = 0; i < Notices; ++i) {
            notices.push_back(ComposedNotice(item, quest));
        }
    });
    game.join();

    bool fromLoadTime = false;
    for (std::time_t t = loadStart; t <= loadEnd && !fromLoadTime; ++t) {
        const std::vector<std::uint32_t> values =
            RandAfterSeed(static_cast<std::uint32_t>(t), Notices);
        std::vector<std::string> expected;
        for (std::uint32_t value : values) {
            // With five entries, a draw of 41 leaves the remainder 1, which is entry 02.
            expected.push_back(NoticeFromEntry(static_cast<int>(value % Entries) + 1));
        }
        fromLoadTime = notices == expected;
    }
    EXPECT_TRUE(fromLoadTime) << "the draws do not follow rand seeded with the load's time";
}

class PoolOfSize : public PoolDraw, public testing::WithParamInterface<int> {};

TEST_P(PoolOfSize, EveryNoticeIsTheDrawnEntryAndEveryEntryIsReached) {
    const int entries = GetParam();
    constexpr std::uint32_t Seed = 20240601;
    constexpr std::size_t Notices = 2000;
    WriteSettingsFile(folder, SettingsWithPool(entries));
    ASSERT_TRUE(LoadSettings());
    ASSERT_EQ(MessagePool.size(), static_cast<std::size_t>(entries));

    // This has to follow the load, which seeds the generator from the clock when random choice is
    // on.
    SeedMessageDraw(Seed);
    const std::vector<std::uint32_t> values = RandAfterSeed(Seed, Notices);
    std::set<std::string> reached;
    for (std::size_t i = 0; i < Notices; ++i) {
        const std::string notice = ComposedNotice(item, quest);
        ASSERT_EQ(notice, NoticeFromEntry(static_cast<int>(values[i] % entries) + 1))
            << "notice " << i;
        reached.insert(notice);
    }
    // The seed is fixed, so the outcome is the same on each run. With 99 entries, 2000 draws give
    // about 20 for each.
    EXPECT_EQ(reached.size(), static_cast<std::size_t>(entries));
}

// One entry makes every remainder 0, and 99 fills all the keys from Message01 to Message99.
INSTANTIATE_TEST_SUITE_P(Pools, PoolOfSize, testing::Values(1, 4, 99));

} // namespace
