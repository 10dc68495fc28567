// The patch table, its verification and the writing of the jumps, with the plugin's code linked
// into the test program and the simulated game's code at the real sites. The protection calls
// go through a double that records them and can refuse one; the game's code pages are
// read-only, so a write without the plugin's own protection change would crash the test. A whole
// installation with each of its protection calls refused in turn runs through the real DLL
// (reliability/FaultsTest.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "Files.h"
#include "GameImage.h"
#include "HookStubs.h"
#include "PatchRows.h"
#include "PatchSites.h"
#include "RelativeInstruction.h"
#include "WindowsDoubles.h"

namespace {

using namespace testing_files;
using namespace testing_plugin;

// The stub that the jump of each row leads to.
void (*const Stubs[4])() = {RefusalStubA, RefusalStubB, MessageBoxStubA, MessageBoxStubB};

Bytes JumpToStub(std::size_t row) {
    return sim::RelativeInstruction(PatchRows[row].address,
                                    reinterpret_cast<std::uintptr_t>(Stubs[row]));
}

// A row's code with the jump's opcode written over its first byte, and nothing more.
Bytes OpcodeOnly(std::size_t row) {
    Bytes code = PatchRows[row].unpatched;
    code[0] = 0xE9;
    return code;
}

class PatchSites : public testing::Test {
  protected:
    void SetUp() override {
        sim::RestoreSiteCode();
        sim::ReplaceProtection();
        BeginStdoutCapture(Join(FreshFolder(), "stdout.txt"));
    }
    void TearDown() override {
        if (!captureEnded) {
            EndStdoutCapture();
        }
        sim::RestoreProtection();
        sim::RestoreSiteCode();
    }
    // The log lines written so far; only standard output exists, as no log file was opened.
    std::string Logged() {
        captureEnded = true;
        return EndStdoutCapture();
    }

    bool captureEnded = false;
};

TEST_F(PatchSites, AcceptTheGamesUnchangedCodeSilently) {
    EXPECT_TRUE(VerifyPatchSites());
    EXPECT_EQ(Logged(), "");
    EXPECT_TRUE(sim::ProtectCalls().empty());
}

class OneChangedByte : public PatchSites, public testing::WithParamInterface<int> {};

// Every one of the twenty bytes is compared: a change anywhere gives exactly the one line.
TEST_P(OneChangedByte, GivesOneLineNamingItsAddressAndBothValues) {
    const PatchRow& row = PatchRows[GetParam() / 5];
    const std::uintptr_t address = row.address + GetParam() % 5;
    const std::uint8_t expected = row.unpatched[GetParam() % 5];
    const auto found = static_cast<std::uint8_t>(expected ^ 0x81);
    sim::WriteCode(address, {found});

    EXPECT_FALSE(VerifyPatchSites());
    char line[80];
    std::snprintf(line, sizeof line, "Unexpected memory value at 0x  %06x: 0x%x, expected: 0x%x\n",
                  address, found, expected);
    EXPECT_EQ(Logged(), line);
}

INSTANTIATE_TEST_SUITE_P(AllTwentyBytes, OneChangedByte, testing::Range(0, 20));

TEST_F(PatchSites, ReportEveryDifferingByteInTableOrder) {
    // Another plugin's jumps at site B and at site A's follow-on site.
    sim::WriteCode(sim::SiteB, {0xE9, 0x0C, 0x00, 0x00, 0x10});
    sim::WriteCode(sim::SiteAFollowOn, {0xE9, 0xF0, 0xFF, 0x00, 0x50});

    EXPECT_FALSE(VerifyPatchSites());
    EXPECT_EQ(Logged(), "Unexpected memory value at 0x  84acc1: 0xe9, expected: 0xa1\n"
                        "Unexpected memory value at 0x  84acc3: 0x0, expected: 0x95\n"
                        "Unexpected memory value at 0x  84acc4: 0x0, expected: 0xb1\n"
                        "Unexpected memory value at 0x  84acc5: 0x10, expected: 0x1\n"
                        "Unexpected memory value at 0x  869f8c: 0xe9, expected: 0x6a\n"
                        "Unexpected memory value at 0x  869f8d: 0xf0, expected: 0x1\n"
                        "Unexpected memory value at 0x  869f8e: 0xff, expected: 0x6a\n");
}

struct JumpCase {
    const char* name;
    std::uintptr_t target;
};
void PrintTo(const JumpCase& c, std::ostream* out) {
    *out << c.name;
}

class RelativeJump : public PatchSites, public testing::WithParamInterface<JumpCase> {};

TEST_P(RelativeJump, IsTheOpcodeThenTheDisplacementEachWithItsOwnProtectionChange) {
    const auto target = reinterpret_cast<void (*)()>(GetParam().target);
    EXPECT_TRUE(WriteRelativeJump(sim::SiteB, target));

    EXPECT_EQ(sim::ReadCode(sim::SiteB, 5),
              sim::RelativeInstruction(sim::SiteB, GetParam().target));
    EXPECT_EQ(sim::DescribeProtectCalls(sim::ProtectCalls()),
              sim::DescribeProtectCalls(ProtectionOfJumps({sim::SiteB})));
    EXPECT_EQ(sim::ProtectionAt(sim::SiteB), GameCodeProtection);
    EXPECT_EQ(Logged(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RelativeJump,
    testing::Values(JumpCase{"BelowTheSiteGivesANegativeDisplacement", 0x00401000},
                    JumpCase{"AboveTheSite", 0x7FFE0000}, JumpCase{"AtTheSiteItself", 0x0084ACC1}),
    [](const testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.name); });

struct RefusedJumpCase {
    int refusedCall;
    bool written;   // the result
    Bytes siteCode; // at site B afterwards
};
void PrintTo(const RefusedJumpCase& c, std::ostream* out) {
    *out << "call " << c.refusedCall;
}

class RefusedJumpProtection : public PatchSites,
                              public testing::WithParamInterface<RefusedJumpCase> {};

// Only a refused change to writable stops the jump; a refused return to the old protection
// leaves the code writable, with the jump complete.
TEST_P(RefusedJumpProtection, StopsBeforeTheWriteItWouldHaveAllowed) {
    sim::RefuseProtectionCall(GetParam().refusedCall);
    EXPECT_EQ(WriteRelativeJump(sim::SiteB, RefusalStubB), GetParam().written);
    EXPECT_EQ(sim::ReadCode(sim::SiteB, 5), GetParam().siteCode);
}

INSTANTIATE_TEST_SUITE_P(EachCall, RefusedJumpProtection,
                         testing::Values(RefusedJumpCase{1, false, PatchRows[1].unpatched},
                                         RefusedJumpCase{2, true, JumpToStub(1)},
                                         RefusedJumpCase{3, false, OpcodeOnly(1)},
                                         RefusedJumpCase{4, true, JumpToStub(1)}),
                         [](const testing::TestParamInfo<RefusedJumpCase>& info) {
                             return "Call" + std::to_string(info.param.refusedCall);
                         });

class Installation : public PatchSites, public testing::WithParamInterface<bool> {
  protected:
    // The rows that a start-up writes with ShowMessageBox as given.
    std::size_t WrittenRows() const { return GetParam() ? 4 : 2; }
};

TEST_P(Installation, WritesTheJumpsToTheStubsInTableOrder) {
    EXPECT_TRUE(InstallPatches(GetParam()));

    for (std::size_t i = 0; i < 4; ++i) {
        const PatchRow& row = PatchRows[i];
        EXPECT_EQ(sim::ReadCode(row.address, 5), i < WrittenRows() ? JumpToStub(i) : row.unpatched)
            << "row " << i;
        EXPECT_EQ(sim::ProtectionAt(row.address), GameCodeProtection) << "row " << i;
    }
    EXPECT_EQ(sim::DescribeProtectCalls(sim::ProtectCalls()),
              sim::DescribeProtectCalls(ProtectionOfJumps(FirstSites(WrittenRows()))));
    EXPECT_EQ(Logged(), "");
}

TEST_P(Installation, IsFoundByTheVerificationAtEveryWrittenRow) {
    ASSERT_TRUE(InstallPatches(GetParam()));
    EXPECT_FALSE(VerifyPatchSites());

    const std::string logged = Logged();
    for (std::size_t i = 0; i < 4; ++i) {
        char opcodeLine[64];
        std::snprintf(opcodeLine, sizeof opcodeLine, "at 0x  %06x: 0xe9,", PatchRows[i].address);
        EXPECT_EQ(logged.find(opcodeLine) != std::string::npos, i < WrittenRows()) << logged;
    }
}

INSTANTIATE_TEST_SUITE_P(MessageBox, Installation, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "On" : "Off";
                         });

} // namespace
