// The real tamsorrel.dll, loaded with LoadLibrary into a host program built on the simulated
// game and driven as the script extender and the game drive it: query, load, refusals through
// the patched code. Every case runs in a process of its own, with a game folder and a Documents
// folder of its own, and the log file is compared byte for byte.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

#include "GameImage.h"
#include "GameWorld.h"
#include "PluginHost.h"
#include "PluginRun.h"
#include "RefusalSites.h"
#include "RunChecks.h"
#include "SettingsBlock.h"
#include "WindowsDoubles.h"

namespace {

using namespace testing_plugin;
using testing_run::ExpectResumed;
using testing_run::InFile;
using testing_run::RefusalSite;
using testing_run::SiteA;
using testing_run::SiteB;
using testing_run::WayBack;
using testing_settings::FlagShown;
using testing_settings::SettingsBlock;
using testing_settings::Values;

// The settings block of the built-in settings, as the log file holds it.
const std::string DefaultSettingsBlock = InFile(SettingsBlock());

// A mod author's settings, with the message box on or off.
std::string AuthorSettings(bool messageBox) {
    // The expected block in AuthorSettingsBlock and the Composed and Fallback texts below repeat
    // these values, so a change here has to be made there as well. The key 0x51 is Q, the one the
    // refusal cases hold down.
    return std::string("[Main]\r\n"
                       "Message={item name} ({item formid}) belongs to {quest name} "
                       "[{quest editorid} {quest formid}]\r\n"
                       "FallbackMessage=Not yours to drop\r\n"
                       "QuestItemOverrideKey=0x51\r\n"
                       "DetailedLog=1\r\n"
                       "ShowMessageBox=") +
           (messageBox ? "1" : "0") + "\r\n";
}

std::string AuthorSettingsBlock(bool messageBox) {
    return InFile(SettingsBlock({.main = Values({{"Message", "{item name} ({item formid}) belongs "
                                                             "to {quest name} [{quest editorid} "
                                                             "{quest formid}]"},
                                                 {"FallbackMessage", "Not yours to drop"},
                                                 {"QuestItemOverrideKey", "0x51"},
                                                 {"DetailedLog", "1"},
                                                 {"ShowMessageBox", FlagShown(messageBox)}})}));
}

// Snapshot of the bytes at each patch site, in the order of PatchRows. Five bytes are the size of
// a near jump: the opcode 0xE9 and a 32-bit displacement. Two snapshots compare equal when no site
// was written in between.
std::vector<Bytes> SiteCode() {
    std::vector<Bytes> code;
    for (const PatchRow& site : PatchRows) {
        code.push_back(sim::ReadCode(site.address, 5));
    }
    return code;
}

// One process's run of the plugin, under the name these cases have always had.
using PluginProcess = PluginRun;

// The query's gates, in their order; every refusal leaves the description filled in and the
// game's code untouched.
struct QueryCase {
    const char* name;
    // 0x09200000 is the one version the plugin accepts here; 0x09200001 is already refused.
    std::uint32_t runtime;
    bool editor;
    std::uintptr_t changedAt; // 0: the game's code as it is
    // Written from changedAt on and may be shorter than a site: a single byte leaves the other
    // four as the game has them.
    Bytes changedTo;
    bool accepted;
    // The whole log file after the query, not just its last lines.
    std::string log;
};
// GoogleTest finds this function through the parameter's type and prints the case's name in a
// failure, where it would otherwise dump the struct's bytes.
void PrintTo(const QueryCase& c, std::ostream* out) {
    *out << c.name;
}

// PluginProcess already is a GoogleTest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class QueryGate : public PluginProcess, public testing::WithParamInterface<QueryCase> {};

TEST_P(QueryGate, GatesOnEditorRuntimeAndPatchSitesInThatOrder) {
    const QueryCase& c = GetParam();
    // The foreign code goes in before the snapshot, so the comparison at the end shows that the
    // query neither patched the sites nor put the game's bytes back.
    if (c.changedAt) {
        sim::WriteCode(c.changedAt, c.changedTo);
    }
    const std::vector<Bytes> before = SiteCode();

    EXPECT_EQ(Query(sim::HostRecord(c.runtime, c.editor)), c.accepted);

    EXPECT_EQ(Log(), c.log);
    EXPECT_EQ(description.infoVersion, 1u);
    ASSERT_NE(description.name, nullptr);
    EXPECT_STREQ(description.name, "tamsorrel");
    EXPECT_EQ(description.version, 1u);
    // A constant of the module, which lives as long as the module.
    MEMORY_BASIC_INFORMATION region;
    // For an address inside a mapped image, AllocationBase is the image's base, which is also the
    // module handle. A name on the heap or the stack would report another base.
    VirtualQuery(description.name, &region, sizeof region);
    EXPECT_EQ(region.AllocationBase, plugin.module);
    EXPECT_EQ(SiteCode(), before);
    // Stricter than the comparison of bytes: the query must not even unlock a page and lock it
    // again.
    EXPECT_TRUE(sim::ProtectCalls().empty());
}

const std::string Incompatible =
    "skyrim binary incompatible or incompatible skse plugin loaded\r\n";

// The editor case also has a wrong runtime and a changed site, and the runtime case a changed
// site, yet each logs one reason: that fixes the order of the gates. A jump's target is the site,
// plus 5, plus the displacement: 0x00869F87 + 5 + 0x10001274 = 0x1086B200. At the follow-on site
// the three middle bytes of the jump equal the game's, so two mismatch lines appear, not five.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryGate,
    testing::Values(
        QueryCase{"AcceptsTheGamesRuntimeAndCode", 0x09200000, false, 0, {}, true, "query\r\n"},
        // The runtime is never looked at in the editor, nor the code for another runtime.
        QueryCase{"RefusesTheEditorWhateverTheRuntime",
                  0x09100000,
                  true,
                  sim::SiteA,
                  {0xE9},
                  false,
                  "query\r\nloaded in editor, marking as incompatible\r\n"},
        QueryCase{"RefusesAnotherRuntimeWithoutReadingTheCode",
                  0x09200001,
                  false,
                  sim::SiteB,
                  {0xE9},
                  false,
                  "query\r\nunsupported runtime version 09200001\r\n"},
        QueryCase{"RefusesOneChangedByte",
                  0x09200000,
                  false,
                  sim::SiteB + 2,
                  {0x96},
                  false,
                  "query\r\nUnexpected memory value at 0x  84acc3: 0x96, expected: 0x95\r\n" +
                      Incompatible},
        QueryCase{"RefusesAnotherPluginsJump",
                  0x09200000,
                  false,
                  sim::SiteA,
                  {0xE9, 0x74, 0x12, 0x00, 0x10},
                  false,
                  "query\r\n"
                  "Unexpected memory value at 0x  869f87: 0xe9, expected: 0xa1\r\n"
                  "Unexpected memory value at 0x  869f88: 0x74, expected: 0xc\r\n"
                  "Unexpected memory value at 0x  869f89: 0x12, expected: 0x95\r\n"
                  "Unexpected memory value at 0x  869f8a: 0x0, expected: 0xb1\r\n"
                  "Unexpected memory value at 0x  869f8b: 0x10, expected: 0x1\r\n"
                  "The code at 0x00869F87 leads to 0x1086B200, outside any module\r\n" +
                      Incompatible},
        // The follow-on sites are checked even though the message box is off by default.
        QueryCase{"RefusesAJumpAtAFollowOnSite",
                  0x09200000,
                  false,
                  sim::SiteBFollowOn,
                  {0xE9, 0x01, 0x6A, 0x00, 0x7F},
                  false,
                  "query\r\n"
                  "Unexpected memory value at 0x  84acc6: 0xe9, expected: 0x6a\r\n"
                  "Unexpected memory value at 0x  84acca: 0x7f, expected: 0x50\r\n"
                  "The code at 0x0084ACC6 leads to 0x7F8516CC, outside any module\r\n" +
                      Incompatible}),
    [](const testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

// A whole start-up: the log, the jumps and the protection calls.
struct StartCase {
    const char* name;
    const char* settings; // null: no settings file
    // Load gets a null pointer in place of the host record and must do exactly the same work.
    bool loadGivenNull;
    // Must agree with the settings text, and be false without a settings file, because the
    // expected block and the number of jumps are derived from it.
    bool messageBox;
};
void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

class StartUp : public PluginProcess, public testing::WithParamInterface<StartCase> {};

// Checks one start-up from four sides: the log text, where the jumps lead, the page protection
// left behind, and the exact sequence of protection calls.
TEST_P(StartUp, LogsTheSettingsAndWritesTheJumps) {
    const StartCase& c = GetParam();
    if (c.settings) {
        WriteSettings(c.settings);
    }
    ASSERT_TRUE(Query());
    const ExtenderInterface host = sim::HostRecord();
    EXPECT_TRUE(plugin.load(c.loadGivenNull ? nullptr : &host));

    const std::string block = c.settings ? AuthorSettingsBlock(c.messageBox) : DefaultSettingsBlock;
    EXPECT_EQ(Log(), "query\r\nload\r\n" + block + "done\r\n\r\n");

    // The first two rows are patched in either mode, the last two just when the message box is on.
    const std::size_t written = c.messageBox ? 4 : 2;
    std::vector<std::uintptr_t> targets;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uintptr_t target = JumpTarget(PatchRows[i].address);
        if (i < written) {
            EXPECT_TRUE(InPluginCode(target)) << "row " << i << " jumps to " << target;
            targets.push_back(target);
        } else {
            // A site that is not needed must keep the game's code, although the verification has
            // looked at it.
            EXPECT_EQ(sim::ReadCode(PatchRows[i].address, 5), PatchRows[i].unpatched)
                << "row " << i;
        }
        // Checked for patched and unpatched rows alike: a page left writable after its jump was
        // written would show here.
        EXPECT_EQ(sim::ProtectionAt(PatchRows[i].address), GameCodeProtection) << "row " << i;
    }
    // Four different stubs.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        for (std::size_t j = i + 1; j < targets.size(); ++j) {
            EXPECT_NE(targets[i], targets[j]) << i << " " << j;
        }
    }
    // Compared as text, so that a failure prints both lists line by line. The order of the calls
    // counts as well as their addresses, sizes and protections.
    EXPECT_EQ(sim::DescribeProtectCalls(sim::ProtectCalls()),
              sim::DescribeProtectCalls(ProtectionOfJumps(FirstSites(written))));
}

// StartCase keeps bare pointers into these two strings, so they have to live as long as the test
// run; a temporary's c_str() would dangle.
const std::string WithoutMessageBox = AuthorSettings(false);
const std::string WithMessageBox = AuthorSettings(true);

INSTANTIATE_TEST_SUITE_P(
    Cases, StartUp,
    testing::Values(StartCase{"WithDefaults", nullptr, false, false},
                    StartCase{"WithDefaultsGivenANullPointer", nullptr, true, false},
                    StartCase{"WithoutMessageBox", WithoutMessageBox.c_str(), false, false},
                    StartCase{"WithMessageBox", WithMessageBox.c_str(), false, true},
                    StartCase{"WithMessageBoxGivenANullPointer", WithMessageBox.c_str(), true,
                              true}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The query's approval does not carry over: load verifies the sites again. The expected log has
// neither a settings block nor "done", so the refusal comes before the settings are logged.
TEST_F(PluginProcess, LoadRefusesASiteChangedSinceTheQuery) {
    WriteSettings(AuthorSettings(true));
    ASSERT_TRUE(Query());
    // The fifth byte of the site at 0x0084ACC6, hence 0x84acca in the log. The site's first byte
    // is still the game's and no jump, so no line about where the code leads is expected.
    sim::WriteCode(sim::SiteBFollowOn + 4, {0x51}); // another plugin, in between
    const std::vector<Bytes> before = SiteCode();

    EXPECT_FALSE(Load());

    EXPECT_EQ(Log(), "query\r\nload\r\n"
                     "Unexpected memory value at 0x  84acca: 0x51, expected: 0x50\r\n"
                     "ERROR: incompatible SKSE plugin loaded!\r\n");
    EXPECT_EQ(SiteCode(), before);
    // One bad site stops the whole load before the first write, so the game is not left with some
    // sites patched and others not.
    EXPECT_TRUE(sim::ProtectCalls().empty());
}

TEST_F(PluginProcess, ASecondLoadFindsItsOwnJumpsAndKeepsThem) {
    ASSERT_TRUE(Query());
    ASSERT_TRUE(Load());
    const std::string firstLog = Log();
    const std::vector<Bytes> patched = SiteCode();
    ASSERT_EQ(patched[0][0], 0xE9);
    ASSERT_EQ(patched[1][0], 0xE9);

    EXPECT_FALSE(Load());

    // Each changed site is named as leading into the plugin's own module.
    EXPECT_EQ(Log(), firstLog + "load\r\n" + LinesForOwnJumps() +
                         "ERROR: incompatible SKSE plugin loaded!\r\n");
    EXPECT_EQ(SiteCode(), patched);
    EXPECT_EQ(sim::ProtectCalls().size(), 8u);
}

// Refusals of the game through the patched sites, with the mod author's settings.
struct RefusalCase {
    const char* name;
    const RefusalSite& site;
    bool messageBox;
    bool held;    // the item is held by a quest's quest-object alias
    bool keyDown; // the override key (Q) is held
    WayBack way;
    const char* shown; // the notice's or message box's text; null: nothing is shown
};
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

// The Message template of AuthorSettings filled in with the item and quest built in the test
// below; form ids appear as eight hexadecimal digits.
constexpr const char* Composed =
    "Golden Claw (00039647) belongs to The Golden Claw [MS01ClawQuest 0001A2B3]";
constexpr const char* Fallback = "Not yours to drop";

class Refusal : public PluginProcess, public testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, ShowsTheTextAndResumesTheGameWithItsRegisters) {
    const RefusalCase& c = GetParam();
    WriteSettings(AuthorSettings(c.messageBox));
    ASSERT_TRUE(Query());
    ASSERT_TRUE(Load());
    sim::ReplaceKeyState();
    sim::SetKeyDown(0x51, c.keyDown);

    const GameQuest* quest = sim::Quest(0x0001A2B3, "The Golden Claw", "MS01ClawQuest");
    const GameForm* item = sim::NamedItem(0x00039647, "Golden Claw");
    const ExtraData* holder = c.held ? sim::AliasInstances({sim::Instance(quest, sim::Alias(0x04))})
                                     : sim::OtherExtraData();
    const InventoryEntry* entry = sim::Entry(item, {sim::List({holder})});
    const std::string logBefore = Log();
    sim::ClearCalls();

    const sim::Resumed resumed = sim::RefuseAt(c.site.address, entry);

    ExpectResumed(resumed, c.site, entry, c.way);

    const sim::GameCalls& calls = sim::Calls();
    if (!c.shown) {
        // Past the notice call: the refused action goes ahead, with the fallback text in EAX.
        EXPECT_STREQ(reinterpret_cast<const char*>(resumed.eax), Fallback);
        EXPECT_TRUE(calls.notices.empty());
        EXPECT_TRUE(calls.messageBoxes.empty());
    } else if (c.messageBox) {
        EXPECT_TRUE(calls.notices.empty());
        ASSERT_EQ(calls.messageBoxes.size(), 1u);
        const sim::MessageBoxCall& box = calls.messageBoxes[0];
        EXPECT_EQ(box.text, c.shown);
        const std::uint32_t* a = box.arguments;
        EXPECT_EQ(std::vector<std::uint32_t>(a + 1, a + 7),
                  (std::vector<std::uint32_t>{0, 0, 25, 4, GameMessageBoxWord, 0}));
    } else {
        EXPECT_TRUE(calls.messageBoxes.empty());
        ASSERT_EQ(calls.notices.size(), 1u);
        EXPECT_EQ(calls.notices[0].text, c.shown);
        EXPECT_EQ(calls.notices[0].second, 0u);
        EXPECT_EQ(calls.notices[0].third, 1u);
    }

    const bool composed = c.held && !c.keyDown;
    EXPECT_EQ(Log(), logBefore + (composed ? "Item: 00039647 'Golden Claw'  Quest: 0001A2B3 "
                                             "MS01ClawQuest 'The Golden Claw'\r\n"
                                           : ""));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    testing::Values(
        RefusalCase{"NoticeAtSiteA", SiteA, false, true, false, WayBack::BehindTheNotice, Composed},
        RefusalCase{"NoticeAtSiteB", SiteB, false, true, false, WayBack::BehindTheNotice, Composed},
        RefusalCase{"FallbackForAnItemNoQuestHolds", SiteA, false, false, false,
                    WayBack::BehindTheNotice, Fallback},
        RefusalCase{"OverrideKeyAtSiteB", SiteB, false, true, true, WayBack::PastTheNotice,
                    nullptr},
        RefusalCase{"OverrideKeySkipsTheMessageBox", SiteA, true, true, true,
                    WayBack::PastTheNotice, nullptr},
        RefusalCase{"MessageBoxAtSiteA", SiteA, true, true, false, WayBack::BehindTheNotice,
                    Composed},
        RefusalCase{"MessageBoxWithTheFallbackAtSiteB", SiteB, true, false, false,
                    WayBack::BehindTheNotice, Fallback}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

} // namespace
