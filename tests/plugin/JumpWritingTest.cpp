// The writing of one jump and of the whole installation, with the plugin's code linked in and each
// protection change recorded, one refused in turn (the game's code pages are read-only). The same
// refusals through the real DLL: reliability/ProtectionFaultsTest.cpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

// Its MessageBox macro names the installation's cases MessageBoxA/Installation.
#include <windows.h>

#include "PatchSitesFixture.h"

namespace {

using namespace testing_patch_sites;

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
    void SetUp() override {
        PatchSites::SetUp();
        sim::ReplaceInstructionCacheFlush();
    }
    void TearDown() override {
        sim::RestoreInstructionCacheFlush();
        PatchSites::TearDown();
    }
    // The rows that a start-up writes with ShowMessageBox as given.
    std::size_t WrittenRows() const { return GetParam() ? PatchRows.size() : 2; }
};

TEST_P(Installation, WritesTheJumpsToTheStubsInTableOrder) {
    EXPECT_TRUE(InstallPatches(GetParam()));

    for (std::size_t i = 0; i < PatchRows.size(); ++i) {
        const PatchRow& row = PatchRows[i];
        EXPECT_EQ(sim::ReadCode(row.address, 5), i < WrittenRows() ? JumpToStub(i) : row.unpatched)
            << "row " << i;
        EXPECT_EQ(sim::ProtectionAt(row.address), GameCodeProtection) << "row " << i;
    }
    EXPECT_EQ(sim::DescribeProtectCalls(sim::ProtectCalls()),
              sim::DescribeProtectCalls(ProtectionOfJumps(FirstSites(WrittenRows()))));
    // The processor is told of each jump's five bytes once they are written.
    const std::vector<sim::FlushCall>& flushes = sim::FlushCalls();
    ASSERT_EQ(flushes.size(), WrittenRows());
    for (std::size_t i = 0; i < WrittenRows(); ++i) {
        EXPECT_EQ(flushes[i].address, PatchRows[i].address) << "row " << i;
        EXPECT_EQ(flushes[i].size, 5u) << "row " << i;
    }
    EXPECT_EQ(Logged(), "");
}

TEST_P(Installation, IsFoundByTheVerificationAtEveryWrittenRow) {
    ASSERT_TRUE(InstallPatches(GetParam()));
    EXPECT_FALSE(VerifyPatchSites());

    const std::string logged = Logged();
    for (std::size_t i = 0; i < PatchRows.size(); ++i) {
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
