// The real DLL in the plugin host with a refused protection change at each call of a load in turn
// (the one table of these): a refused change to writable code fails the load and puts the game's
// code back, a refused return to the old protection leaves the jumps complete and the load goes on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

#include "FaultSettings.h"
#include "FolderTree.h"
#include "GameImage.h"
#include "PluginRun.h"
#include "RefusalSites.h"
#include "RunChecks.h"
#include "WindowsDoubles.h"

namespace {

using namespace reliability;
using namespace testing_run;
using namespace testing_plugin;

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

} // namespace
