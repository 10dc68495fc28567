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
#include "RefusalSites.h"
#include "RunChecks.h"
#include "SettingsBlock.h"
#include "WindowsDoubles.h"

namespace {

using namespace reliability;
using namespace testing_run;
using testing_settings::FlagShown;
using testing_settings::SettingsBlock;
using testing_settings::Values;
using namespace testing_plugin;
using namespace testing_files;

constexpr const char* Composed = "Golden Claw locked by: The Golden Claw";

// The settings of Settings(messageBox) as the settings block shows them.
std::string SettingsBlockOf(bool messageBox) {
    return SettingsBlock(
        {.main = Values({{"DetailedLog", "1"}, {"ShowMessageBox", FlagShown(messageBox)}})});
}

std::string Settings(bool messageBox) {
    return std::string("[Main]\r\nDetailedLog=1\r\nShowMessageBox=") + (messageBox ? "1" : "0") +
           "\r\n";
}

const std::string Detail = std::string(HeldItemDetail) + "\n";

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
    bool settingsFile; // Settings(false); else none, so the built-in settings
};
void PrintTo(const LogCase& c, std::ostream* out) {
    *out << c.name;
}

const char* const LogNames[] = {"", "0", "1", "2", "3", "4"};

class LogFaults : public PluginRun, public testing::WithParamInterface<LogCase> {
  protected:
    // Makes the fault before the run; returns what the log facility prints for it before the
    // plugin's first line, on standard output only.
    std::string MakeFault(LogFault fault) {
        const std::string log = sim::LogFilePath(documents);
        switch (fault) {
        case LogFault::None:
            return "";
        case LogFault::DocumentsUnresolvable:
            sim::SetFolderLookupFailure(static_cast<long>(0x80004005), 3);
            return "SHGetFolderPath 00000005 failed (result = 80004005 lasterr = 00000003)\n"
                   "assertion failed: no log folder; messages go to standard output\n";
        case LogFault::PathTooLong:
            // 240 characters leave no room for the log's relative path within 260.
            EXPECT_LT(folder.size(), 200u);
            documents = folder + "\\" + std::string(240 - folder.size() - 1, 'd');
            sim::SetDocumentsFolder(documents);
            return "log path too long: " + sim::LogFilePath(documents) + "\n";
        case LogFault::AllNamesHeldWithoutSharing:
            for (const char* digit : LogNames) {
                WriteFile(log + digit, std::string("another program's log ") + digit + "\r\n");
            }
            return "";
        case LogFault::AllNamesAreFolders:
            for (const char* digit : LogNames) {
                EXPECT_TRUE(std::filesystem::create_directories(log + digit));
            }
            return "";
        case LogFault::LogFolderIsAFile:
            WriteFile(Join(documents, "My Games\\Skyrim\\SKSE"),
                      "a file where the log's folder must be\r\n");
            return "";
        }
        return "";
    }
    // The six names held open without sharing, or none.
    std::vector<HANDLE> HoldNames(LogFault fault) {
        std::vector<HANDLE> held;
        const std::string log = sim::LogFilePath(documents);
        for (const char* digit : LogNames) {
            if (fault == LogFault::AllNamesHeldWithoutSharing) {
                held.push_back(CreateFileA((log + digit).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                           nullptr, OPEN_EXISTING, 0, nullptr));
                EXPECT_NE(held.back(), INVALID_HANDLE_VALUE);
            }
        }
        return held;
    }
};

TEST_P(LogFaults, StartAndRefusalsGoOnWithoutWritingAnywhere) {
    const LogCase& c = GetParam();
    if (c.settingsFile) {
        WriteSettings(Settings(false));
    }
    const std::string report = MakeFault(c.fault);
    const FolderTree before = TakeTree(folder);
    const std::vector<HANDLE> held = HoldNames(c.fault);

    BeginStdoutCapture(Join(folder, "stdout.txt"));
    const bool accepted = Query();
    const bool loaded = Load();
    const InventoryEntry* entry = HeldItem();
    sim::ClearCalls();
    RefuseAndExpect(SiteA, entry, WayBack::BehindTheNotice);
    RefuseAndExpect(SiteB, entry, WayBack::BehindTheNotice);
    const std::string printed = EndStdoutCapture();
    for (HANDLE file : held) {
        CloseHandle(file);
    }
    FolderTree after = TakeTree(folder);
    after.erase("stdout.txt");

    EXPECT_TRUE(accepted);
    EXPECT_TRUE(loaded);
    ASSERT_EQ(sim::Calls().notices.size(), 2u);
    EXPECT_EQ(sim::Calls().notices[0].text, Composed);
    EXPECT_EQ(sim::Calls().notices[1].text, Composed);

    const std::string lines =
        c.settingsFile ? "query\nload\n" + SettingsBlockOf(false) + "done\n\n" + Detail + Detail
                       : "query\nload\n" + SettingsBlock() + "done\n\n";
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
        LogCase{"NoFault", LogFault::None, true},
        LogCase{"DocumentsUnresolvable", LogFault::DocumentsUnresolvable, true},
        LogCase{"PathTooLong", LogFault::PathTooLong, true},
        LogCase{"AllSixNamesHeldWithoutSharing", LogFault::AllNamesHeldWithoutSharing, true},
        LogCase{"AllSixNamesAreFolders", LogFault::AllNamesAreFolders, true},
        LogCase{"LogFolderIsAFile", LogFault::LogFolderIsAFile, true},
        // Without a settings file: the settings block of the built-in settings.
        LogCase{"DocumentsUnresolvableWithoutASettingsFile", LogFault::DocumentsUnresolvable,
                false},
        LogCase{"PathTooLongWithoutASettingsFile", LogFault::PathTooLong, false}),
    [](const testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

// --- A refused protection change, at each call of each site in turn ---

// Each site costs four calls: opcode writable and back, displacement writable and back. A refused
// change to writable code fails the load, and the plugin puts back what it wrote; a refused
// return to the old protection leaves the jump complete, and the load goes on. The two make one
// table each, with every protection call of a load refused in turn, message box off (two sites)
// and on (four sites).

// What a load leaves at the four rows, in table order: '-' the game's own code, 'J' a jump into the
// plugin, 'E' the jump's opcode alone, in front of four bytes of the game's code.
struct ProtectionCase {
    bool messageBox;
    int refusedCall; // counted from 1 over the load's protection calls
    bool forGood;    // that call and every one after it are refused
    const char* rows;
};
void PrintTo(const ProtectionCase& c, std::ostream* out) {
    *out << "message box " << (c.messageBox ? "on" : "off") << ", call " << c.refusedCall
         << (c.forGood ? " and after" : "");
}

std::string ProtectionCaseName(const testing::TestParamInfo<ProtectionCase>& info) {
    return std::string(info.param.messageBox ? "MessageBoxOn" : "MessageBoxOff") + "Call" +
           std::to_string(info.param.refusedCall) + (info.param.forGood ? "AndAfter" : "");
}

// Refuses call n (or calls from n on) during the load; records the flushes of changed code.
class ProtectionFault : public PluginRun, public testing::WithParamInterface<ProtectionCase> {
  protected:
    bool LoadWithTheRefusal() {
        const ProtectionCase& c = GetParam();
        WriteSettings(Settings(c.messageBox));
        before = TakeTree(folder);
        EXPECT_TRUE(Query());
        (c.forGood ? sim::RefuseProtectionCallsFrom : sim::RefuseProtectionCall)(c.refusedCall);
        sim::ReplaceInstructionCacheFlush();
        const bool loaded = Load();
        for (const sim::FlushCall& flush : sim::FlushCalls()) {
            flushes.push_back(flush.address);
            EXPECT_EQ(flush.size, 5u) << "a flush at " << flush.address;
        }
        sim::RestoreInstructionCacheFlush();
        return loaded;
    }
    std::size_t Rows() const { return GetParam().messageBox ? PatchRows.size() : 2; }

    // Up to the given call, the calls are those of a load without a fault, but for the refused.
    void ExpectCallsOfANormalLoadUpTo(int last) {
        const ProtectionCase& c = GetParam();
        const std::vector<sim::ProtectCall>& calls = sim::ProtectCalls();
        ASSERT_GE(calls.size(), static_cast<std::size_t>(last));
        std::vector<sim::ProtectCall> normal = ProtectionOfJumps(FirstSites(Rows()));
        for (int i = c.refusedCall; i <= last; ++i) {
            normal[i - 1].refused = i == c.refusedCall || c.forGood;
        }
        EXPECT_EQ(sim::DescribeProtectCalls({calls.begin(), calls.begin() + last}),
                  sim::DescribeProtectCalls({normal.begin(), normal.begin() + last}));
    }

    void ExpectRows() {
        for (std::size_t i = 0; i < PatchRows.size(); ++i) {
            const Bytes code = sim::ReadCode(PatchRows[i].address, 5);
            Bytes opcodeOnly = PatchRows[i].unpatched;
            opcodeOnly[0] = 0xE9;
            switch (GetParam().rows[i]) {
            case 'J':
                EXPECT_TRUE(InPluginCode(JumpTarget(PatchRows[i].address))) << "row " << i;
                break;
            case 'E':
                EXPECT_EQ(code, opcodeOnly) << "row " << i;
                break;
            default:
                EXPECT_EQ(code, PatchRows[i].unpatched) << "row " << i;
            }
        }
    }

    // The game refuses at both sites, through its own code or through the jumps: the text that
    // each shows, and where. Unless the load left an opcode alone, which the game cannot run.
    void ExpectRefusalsAsTheRowsSay(const std::string& linesBefore) {
        const char* rows = GetParam().rows;
        if (std::strchr(rows, 'E')) {
            return;
        }
        const InventoryEntry* entry = HeldItem();
        std::string lines = linesBefore;
        for (const std::size_t row : {0u, 1u}) {
            const bool jump = rows[row] == 'J', messageBox = rows[row + 2] == 'J';
            sim::ClearCalls();
            RefuseAndExpect(RefusalSites[row], entry, WayBack::BehindTheNotice);
            const sim::GameCalls& shown = sim::Calls();
            ASSERT_EQ(shown.messageBoxes.size(), messageBox ? 1u : 0u) << "row " << row;
            ASSERT_EQ(shown.notices.size(), messageBox ? 0u : 1u) << "row " << row;
            const std::string text =
                messageBox ? shown.messageBoxes[0].text : shown.notices[0].text;
            EXPECT_EQ(text, jump ? Composed : sim::GameNoticeText) << "row " << row;
            lines += jump ? Detail : "";
        }
        EXPECT_EQ(Log(), InFile(lines));
    }

    FolderTree before;
    std::vector<std::uintptr_t> flushes;
};

std::string RefusedLine(std::uintptr_t site) {
    char line[96];
    std::snprintf(line, sizeof line,
                  "ERROR: memory protection refused at 0x%08X, nothing was patched\n",
                  static_cast<unsigned>(site));
    return line;
}

using RefusedChangeToWritable = ProtectionFault;

// The load fails and says where. With one call refused, the sites hold the game's code and
// protection again, each site put back flushed once; with every call refused from then on,
// nothing can be put back, and the log says that too.
TEST_P(RefusedChangeToWritable, FailsTheLoadAndPutsTheGamesCodeBack) {
    const ProtectionCase& c = GetParam();
    const bool loaded = LoadWithTheRefusal();

    // The change to writable that stopped the load, and its row.
    const int failing = c.refusedCall % 2 == 1 ? c.refusedCall : c.refusedCall + 1;
    const std::size_t row = (failing - 1) / 4;
    EXPECT_FALSE(loaded);
    ExpectCallsOfANormalLoadUpTo(failing);
    // Nothing more is written: what follows only puts the game's code back.
    const std::vector<sim::ProtectCall>& calls = sim::ProtectCalls();
    for (std::size_t i = failing; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].size, 5u) << sim::DescribeProtectCalls(calls);
        EXPECT_EQ(calls[i].refused, c.forGood) << sim::DescribeProtectCalls(calls);
    }
    const bool leftChanged = std::strcmp(c.rows, "----") != 0;
    std::string lines = "query\nload\n" + SettingsBlockOf(c.messageBox) +
                        RefusedLine(PatchRows[row].address) +
                        (leftChanged ? "ERROR: the game's code could not be put back\n" : "");
    EXPECT_EQ(Log(), InFile(lines));
    ExpectRows();

    // Each jump is flushed once written, and each site once put back: the refused row when its
    // opcode was written, then the rows before it, the last first.
    std::vector<std::uintptr_t> expectedFlushes = FirstSites(row);
    if (!c.forGood) {
        if ((failing - 1) % 4 == 2) {
            expectedFlushes.push_back(PatchRows[row].address);
        }
        for (std::size_t i = row; i-- > 0;) {
            expectedFlushes.push_back(PatchRows[i].address);
        }
        for (std::size_t i = 0; i < PatchRows.size(); ++i) {
            EXPECT_EQ(sim::ProtectionAt(PatchRows[i].address), GameCodeProtection) << "row " << i;
        }
    }
    EXPECT_EQ(flushes, expectedFlushes);

    ExpectRefusalsAsTheRowsSay(lines);
    EXPECT_EQ(TreeChanges(before, TakeTree(folder)), LogCreated("Documents"));
}

// Every other protection call of a load from `first` on, each refused once: 8 calls with the
// message box off, 16 with it on, and what the load leaves at the rows for each.
std::vector<ProtectionCase> EveryOtherCall(int first, const char* rowsOff, const char* rowsOn) {
    std::vector<ProtectionCase> cases;
    for (const bool messageBox : {false, true}) {
        for (int call = first; call <= (messageBox ? 16 : 8); call += 2) {
            cases.push_back({messageBox, call, false, messageBox ? rowsOn : rowsOff});
        }
    }
    return cases;
}

std::vector<ProtectionCase> EachChangeToWritable() {
    std::vector<ProtectionCase> cases = EveryOtherCall(1, "----", "----");
    // Refused for good: the first call of a load, and in every part of a site.
    const ProtectionCase forGood[] = {
        {false, 1, true, "----"}, {false, 2, true, "E---"}, {false, 3, true, "E---"},
        {false, 5, true, "J---"}, {false, 7, true, "JE--"}, {true, 13, true, "JJJ-"},
        {true, 15, true, "JJJE"},
    };
    cases.insert(cases.end(), std::begin(forGood), std::end(forGood));
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EachInTurn, RefusedChangeToWritable,
                         testing::ValuesIn(EachChangeToWritable()), ProtectionCaseName);

using RefusedReturn = ProtectionFault;

// The load succeeds with every jump complete. The same calls go on: the code whose protection
// was not set back stays writable, and a later change reports that as the protection to return
// to, which is all it costs.
TEST_P(RefusedReturn, LeavesEveryJumpCompleteAndTheLoadGoesOn) {
    const ProtectionCase& c = GetParam();
    EXPECT_TRUE(LoadWithTheRefusal());

    ExpectCallsOfANormalLoadUpTo(c.refusedCall);
    const std::vector<sim::ProtectCall>& calls = sim::ProtectCalls();
    const std::vector<sim::ProtectCall> normal = ProtectionOfJumps(FirstSites(Rows()));
    ASSERT_EQ(calls.size(), normal.size()) << sim::DescribeProtectCalls(calls);
    for (std::size_t i = c.refusedCall; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].address, normal[i].address) << sim::DescribeProtectCalls(calls);
        EXPECT_EQ(calls[i].size, 4u);
        if (i % 2 == 0) {
            EXPECT_EQ(calls[i].protection, static_cast<unsigned long>(PAGE_EXECUTE_READWRITE));
        }
    }
    const std::string lines = "query\nload\n" + SettingsBlockOf(c.messageBox) + "done\n\n";
    EXPECT_EQ(Log(), InFile(lines));
    ExpectRows();
    EXPECT_EQ(flushes, FirstSites(Rows()));

    ExpectRefusalsAsTheRowsSay(lines);
    EXPECT_EQ(TreeChanges(before, TakeTree(folder)), LogCreated("Documents"));
}

INSTANTIATE_TEST_SUITE_P(EachInTurn, RefusedReturn,
                         testing::ValuesIn(EveryOtherCall(2, "JJ--", "JJJJ")), ProtectionCaseName);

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
