// The real DLL in the plugin host under faults of the Windows functions it relies on: a Documents
// folder that cannot be resolved or is too long, a log that cannot be opened under any of its six
// names or whose folder cannot be made, a refused protection change at each call in turn, memory
// that runs out while a notice is composed or the settings are read. In every case the game keeps
// running, the plugin's results and log tell what happened, and nothing outside the log is written.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

#include "Files.h"
#include "FolderTree.h"
#include "GameImage.h"
#include "MallocFault.h"
#include "PluginRun.h"
#include "QuietGame.h"
#include "RunChecks.h"
#include "SettingsBlock.h"
#include "WindowsDoubles.h"

namespace {

using namespace reliability;
using namespace testing_run;
using testing_settings::SettingsBlock;
using namespace testing_plugin;
using namespace testing_files;

constexpr const char* Composed = "Golden Claw locked by: The Golden Claw";

// The settings of Settings(messageBox) as the settings block shows them.
std::string SettingsBlockOf(bool messageBox) {
    return SettingsBlock({.detailedLog = true, .showMessageBox = messageBox});
}

std::string Settings(bool messageBox) {
    return std::string("[Main]\r\nDetailedLog=1\r\nShowMessageBox=") + (messageBox ? "1" : "0") +
           "\r\n";
}

const std::string Detail = std::string(HeldItemDetail) + "\n";

void ExpectGameRegisters(const sim::Resumed& resumed) {
    EXPECT_EQ(resumed.ebx, sim::SentinelEbx);
    EXPECT_EQ(resumed.ebp, sim::SentinelEbp);
    EXPECT_EQ(resumed.esp, resumed.espAtSite);
}

// --- The log's faults: the plugin starts, patches and answers refusals all the same ---

enum class LogFault {
    None,
    DocumentsUnresolvable,
    PathTooLong,
    AllNamesHeldWithoutSharing,
    AllNamesAreFolders,
    LogFolderIsAFile,
};

struct LogCase {
    const char* name;
    LogFault fault;
};
void PrintTo(const LogCase& c, std::ostream* out) {
    *out << c.name;
}

const char* const LogNames[] = {"", "0", "1", "2", "3", "4"};

class LogFaults : public PluginRun, public testing::WithParamInterface<LogCase> {};

TEST_P(LogFaults, StartAndRefusalsGoOnWithoutWritingAnywhere) {
    const LogCase& c = GetParam();
    WriteSettings(Settings(false));
    const std::string skse = Join(documents, "My Games\\Skyrim\\SKSE");
    const std::string log = sim::LogFilePath(documents);
    // What the log facility prints before the plugin's first line, on standard output only.
    std::string report;
    switch (c.fault) {
    case LogFault::None:
        break;
    case LogFault::DocumentsUnresolvable:
        sim::SetFolderLookupFailure(static_cast<long>(0x80004005), 3);
        report = "SHGetFolderPath 00000005 failed (result = 80004005 lasterr = 00000003)\n"
                 "assertion failed: no log folder; messages go to standard output\n";
        break;
    case LogFault::PathTooLong:
        // 240 characters leave no room for the log's relative path within 260.
        ASSERT_LT(folder.size(), 200u);
        documents = folder + "\\" + std::string(240 - folder.size() - 1, 'd');
        sim::SetDocumentsFolder(documents);
        report = "log path too long: " + sim::LogFilePath(documents) + "\n";
        break;
    case LogFault::AllNamesHeldWithoutSharing:
        for (const char* digit : LogNames) {
            WriteFile(log + digit, std::string("another program's log ") + digit + "\r\n");
        }
        break;
    case LogFault::AllNamesAreFolders:
        for (const char* digit : LogNames) {
            ASSERT_TRUE(std::filesystem::create_directories(log + digit));
        }
        break;
    case LogFault::LogFolderIsAFile:
        WriteFile(skse, "a file where the log's folder must be\r\n");
        break;
    }
    const FolderTree before = TakeTree(folder);
    std::vector<HANDLE> held;
    if (c.fault == LogFault::AllNamesHeldWithoutSharing) {
        for (const char* digit : LogNames) {
            held.push_back(CreateFileA((log + digit).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_NE(held.back(), INVALID_HANDLE_VALUE);
        }
    }

    BeginStdoutCapture(Join(folder, "stdout.txt"));
    const bool accepted = Query();
    const bool loaded = Load();
    const InventoryEntry* entry = HeldItem();
    sim::ClearCalls();
    const sim::Resumed atA = sim::RefuseAt(sim::SiteA, entry);
    const sim::Resumed atB = sim::RefuseAt(sim::SiteB, entry);
    const std::string printed = EndStdoutCapture();
    for (HANDLE file : held) {
        CloseHandle(file);
    }
    FolderTree after = TakeTree(folder);
    after.erase("stdout.txt");

    EXPECT_TRUE(accepted);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(atA.at, sim::SiteABehindNotice);
    EXPECT_EQ(atB.at, sim::SiteBBehindNotice);
    ExpectGameRegisters(atA);
    ExpectGameRegisters(atB);
    ASSERT_EQ(sim::Calls().notices.size(), 2u);
    EXPECT_EQ(sim::Calls().notices[0].text, Composed);
    EXPECT_EQ(sim::Calls().notices[1].text, Composed);

    const std::string lines =
        "query\nload\n" + SettingsBlockOf(false) + "done\n\n" + Detail + Detail;
    EXPECT_EQ(printed, report + lines);
    if (c.fault == LogFault::None) {
        EXPECT_EQ(Log(), InFile(lines));
        EXPECT_EQ(TreeChanges(before, after), LogCreated("Documents"));
    } else {
        EXPECT_EQ(TreeChanges(before, after), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogFaults,
    testing::Values(
        // The control: the same run with a log, so that the tree shows what a write looks like.
        LogCase{"NoFault", LogFault::None},
        LogCase{"DocumentsUnresolvable", LogFault::DocumentsUnresolvable},
        LogCase{"PathTooLong", LogFault::PathTooLong},
        LogCase{"AllSixNamesHeldWithoutSharing", LogFault::AllNamesHeldWithoutSharing},
        LogCase{"AllSixNamesAreFolders", LogFault::AllNamesAreFolders},
        LogCase{"LogFolderIsAFile", LogFault::LogFolderIsAFile}),
    [](const testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

// --- A refused protection change, at each call of each site in turn ---

// The one table of these cases: every protection call of a load refused in turn, with the message
// box off (two sites) and on (four sites).
struct ProtectionCase {
    bool messageBox;
    int refusedCall; // counted from 1 over the load's protection calls
};
void PrintTo(const ProtectionCase& c, std::ostream* out) {
    *out << "message box " << (c.messageBox ? "on" : "off") << ", call " << c.refusedCall;
}

class RefusedProtection : public PluginRun, public testing::WithParamInterface<ProtectionCase> {};

// Each site costs four calls: opcode writable and back, displacement writable and back. A refused
// change to writable code fails the load with the game's code as the game had it; a refused
// return to the old protection leaves every jump complete, and the load succeeds.
TEST_P(RefusedProtection, LeavesTheGameFullyPatchedOrAsItWasAndSaysWhich) {
    const ProtectionCase& c = GetParam();
    WriteSettings(Settings(c.messageBox));
    const FolderTree before = TakeTree(folder);
    ASSERT_TRUE(Query());
    sim::RefuseProtectionCall(c.refusedCall);

    const bool loaded = Load();

    const bool makingWritable = c.refusedCall % 2 == 1;
    const std::size_t rows = c.messageBox ? 4 : 2;
    const PatchRow& refusedRow = PatchRows[(c.refusedCall - 1) / 4];
    const std::vector<sim::ProtectCall>& calls = sim::ProtectCalls();
    ASSERT_GE(calls.size(), static_cast<std::size_t>(c.refusedCall));
    const sim::ProtectCall& refused = calls[c.refusedCall - 1];
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(refused.address, refusedRow.address + ((c.refusedCall - 1) % 4 < 2 ? 0 : 1));
    // Up to the refused one, the calls are those of a load without a fault.
    std::vector<sim::ProtectCall> normal = ProtectionOfJumps(FirstSites(rows));
    normal[c.refusedCall - 1].refused = true;
    EXPECT_EQ(sim::DescribeProtectCalls({calls.begin(), calls.begin() + c.refusedCall}),
              sim::DescribeProtectCalls({normal.begin(), normal.begin() + c.refusedCall}));
    if (makingWritable) {
        // Nothing more is written: what follows only puts the game's code back.
        for (std::size_t i = c.refusedCall; i < calls.size(); ++i) {
            EXPECT_NE(calls[i].size, 4u) << sim::DescribeProtectCalls(calls);
        }
    } else {
        // The same calls go on. The code whose protection was not set back stays writable, and
        // a later change reports that as the protection to return to: that is all it costs.
        ASSERT_EQ(calls.size(), normal.size()) << sim::DescribeProtectCalls(calls);
        for (std::size_t i = c.refusedCall; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].address, normal[i].address) << sim::DescribeProtectCalls(calls);
            EXPECT_EQ(calls[i].size, 4u);
            if (i % 2 == 0) {
                EXPECT_EQ(calls[i].protection, static_cast<unsigned long>(PAGE_EXECUTE_READWRITE));
            }
        }
    }

    EXPECT_EQ(loaded, !makingWritable);
    std::string lines = "query\nload\n" + SettingsBlockOf(c.messageBox);
    if (makingWritable) {
        char line[96];
        std::snprintf(line, sizeof line,
                      "ERROR: memory protection refused at 0x%08X, nothing was patched\n",
                      static_cast<unsigned>(refusedRow.address));
        lines += line;
    } else {
        lines += "done\n\n";
    }
    EXPECT_EQ(Log(), InFile(lines));

    const std::size_t written = makingWritable ? 0 : rows;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i < written) {
            EXPECT_TRUE(InPluginCode(JumpTarget(PatchRows[i].address))) << "row " << i;
        } else {
            EXPECT_EQ(sim::ReadCode(PatchRows[i].address, 5), PatchRows[i].unpatched)
                << "row " << i;
        }
        if (makingWritable) {
            EXPECT_EQ(sim::ProtectionAt(PatchRows[i].address), GameCodeProtection) << "row " << i;
        }
    }

    // The game refuses at both sites, through its own code or through the jumps.
    const InventoryEntry* entry = HeldItem();
    sim::ClearCalls();
    const sim::Resumed atA = sim::RefuseAt(sim::SiteA, entry);
    const sim::Resumed atB = sim::RefuseAt(sim::SiteB, entry);
    EXPECT_EQ(atA.at, sim::SiteABehindNotice);
    EXPECT_EQ(atB.at, sim::SiteBBehindNotice);
    ExpectGameRegisters(atA);
    ExpectGameRegisters(atB);
    const sim::GameCalls& shown = sim::Calls();
    if (makingWritable) {
        ASSERT_EQ(shown.notices.size(), 2u);
        EXPECT_EQ(shown.notices[0].text, sim::GameNoticeText);
        EXPECT_EQ(shown.notices[1].text, sim::GameNoticeText);
        EXPECT_TRUE(shown.messageBoxes.empty());
    } else if (c.messageBox) {
        EXPECT_TRUE(shown.notices.empty());
        ASSERT_EQ(shown.messageBoxes.size(), 2u);
        EXPECT_EQ(shown.messageBoxes[0].text, Composed);
        EXPECT_EQ(shown.messageBoxes[1].text, Composed);
    } else {
        ASSERT_EQ(shown.notices.size(), 2u);
        EXPECT_EQ(shown.notices[0].text, Composed);
        EXPECT_EQ(shown.notices[1].text, Composed);
        EXPECT_TRUE(shown.messageBoxes.empty());
    }
    EXPECT_EQ(Log(), InFile(lines + (makingWritable ? "" : Detail + Detail)));
    EXPECT_EQ(TreeChanges(before, TakeTree(folder)), LogCreated("Documents"));
}

std::vector<ProtectionCase> EveryProtectionCall() {
    std::vector<ProtectionCase> cases;
    for (const bool messageBox : {false, true}) {
        for (int call = 1; call <= (messageBox ? 16 : 8); ++call) {
            cases.push_back({messageBox, call});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EachInTurn, RefusedProtection, testing::ValuesIn(EveryProtectionCall()),
                         [](const testing::TestParamInfo<ProtectionCase>& info) {
                             return std::string(info.param.messageBox ? "MessageBoxOn"
                                                                      : "MessageBoxOff") +
                                    "Call" + std::to_string(info.param.refusedCall);
                         });

// --- Memory that runs out while a notice is composed ---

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

        EXPECT_EQ(resumed.at, atA ? sim::SiteABehindNotice : sim::SiteBBehindNotice);
        ExpectGameRegisters(resumed);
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
    EXPECT_EQ(sim::RefuseAt(sim::SiteA, HeldItem()).at, sim::SiteABehindNotice);
    ASSERT_EQ(sim::Calls().notices.size(), 1u);
    EXPECT_EQ(sim::Calls().notices[0].text, sim::GameNoticeText);
}

INSTANTIATE_TEST_SUITE_P(EachAllocation, MemoryDuringLoad, testing::Range(0L, 4L));

} // namespace
