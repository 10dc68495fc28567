// The real DLL in the plugin host with memory that runs out, inside the DLL's own runtime: while a
// notice is composed, the game gets the fallback text; while the settings are read, the load fails
// with its line and leaves the game's code.
#include <gtest/gtest.h>

#include <string>

#include "FaultSettings.h"
#include "GameImage.h"
#include "MallocFault.h"
#include "PluginRun.h"
#include "QuietGame.h"
#include "RefusalSites.h"
#include "RunChecks.h"
#include "WindowsDoubles.h"

namespace {

using namespace reliability;
using namespace testing_run;
using namespace testing_plugin;

using MemoryFault = PluginRun;

// The allocations of a refusal are made to fail from the first on, one more allowed each time,
// inside the DLL's own runtime: the game gets the fallback text with its registers intact, until
// the composition has all the memory it needs. The "{" in front of the quest's name could become
// a placeholder with the text inserted behind it, so this template takes the six passes, which
// need working texts.
TEST_F(MemoryFault, WhileComposingGivesTheGameTheFallbackText) {
    WriteSettings("[Main]\r\nMessage={item name} locked by: {{quest name}}\r\nDetailedLog=1\r\n"
                  "FallbackMessage=Not yours to drop\r\n");
    ASSERT_TRUE(Query());
    ASSERT_TRUE(Load());
    const InventoryEntry* entry = HeldItem();
    const std::string logBefore = Log();
    // The recording routines allocate; the quiet ones leave every allocation to the plugin.
    sim::QuietenGameRoutines();
    // One refusal in full first: what the test bed allocates the first time a thread runs the
    // game's code is then in place before memory is made to run out.
    sim::Quiet() = {};
    sim::RefuseAt(sim::SiteA, entry);
    const std::string logBeforeFaults = Log();

    long composedWith = -1;
    for (long allowed = 0; allowed < 64; ++allowed) {
        SCOPED_TRACE(allowed);
        const bool atA = allowed % 2 == 0;
        sim::Quiet() = {};
        FailMallocAfter(allowed);
        const sim::Resumed resumed = sim::RefuseAt(atA ? sim::SiteA : sim::SiteB, entry);
        const long asked = MallocCalls();
        RestoreMalloc();

        ExpectResumed(resumed, atA ? SiteA : SiteB, entry, WayBack::BehindTheNotice);
        ASSERT_EQ(sim::Quiet().notices, 1u);
        const std::string text = TextAt(reinterpret_cast<std::uintptr_t>(sim::Quiet().lastText));
        if (asked <= allowed) {
            EXPECT_EQ(text, "Golden Claw locked by: {The Golden Claw}");
            composedWith = allowed;
            break;
        }
        EXPECT_EQ(text, "Not yours to drop");
    }
    sim::RestoreGameRoutines();
    // At least one allocation failed before the composition went through.
    EXPECT_GT(composedWith, 0);

    // Every attempt left whole lines in the log, and the last one its detail line.
    const std::string log = Log();
    ASSERT_EQ(log.compare(0, logBeforeFaults.size(), logBeforeFaults), 0);
    ASSERT_EQ(logBeforeFaults, logBefore + InFile(Detail));
    const std::string added = log.substr(logBeforeFaults.size());
    const std::string detail = InFile(Detail);
    ASSERT_FALSE(added.empty());
    for (std::size_t at = 0; at < added.size(); at += detail.size()) {
        EXPECT_EQ(added.substr(at, detail.size()), detail) << added;
    }
}

// --- Memory that runs out while the settings are read ---

const std::string PoolSettings = "[Main]\r\nMessage=A template longer than any short text\r\n"
                                 "PickRandomMessage=1\r\n[Random Messages]\r\n"
                                 "Message01=The first template of the pool, a long one\r\n"
                                 "Message02=The second template of the pool, as long\r\n";

class MemoryDuringLoad : public PluginRun, public testing::WithParamInterface<long> {};

// Each of the four allocations of this load (the two texts of Main and the two of the pool) made
// to fail in turn: the load fails with its own line, before any protection change, and the game
// runs its own code. (A fifth would be the test bed's own, in its record of the protection calls.)
TEST_P(MemoryDuringLoad, FailsTheLoadWithItsLineAndLeavesTheGamesCode) {
    WriteSettings(PoolSettings);
    ASSERT_TRUE(Query());
    const std::string logBefore = Log();

    FailMallocAfter(GetParam());
    const bool loaded = Load();
    const long asked = MallocCalls();
    RestoreMalloc();

    ASSERT_GT(asked, GetParam()) << "the load asks for fewer allocations than this case fails";
    EXPECT_FALSE(loaded);
    EXPECT_EQ(Log(), logBefore + InFile("load\nERROR: out of memory while loading the settings\n"));
    EXPECT_TRUE(sim::ProtectCalls().empty());
    for (const PatchRow& row : PatchRows) {
        EXPECT_EQ(sim::ReadCode(row.address, 5), row.unpatched);
    }
    sim::ClearCalls();
    RefuseAndExpect(SiteA, HeldItem(), WayBack::BehindTheNotice);
    ASSERT_EQ(sim::Calls().notices.size(), 1u);
    EXPECT_EQ(sim::Calls().notices[0].text, sim::GameNoticeText);
}

INSTANTIATE_TEST_SUITE_P(EachAllocation, MemoryDuringLoad, testing::Range(0L, 4L));

} // namespace
