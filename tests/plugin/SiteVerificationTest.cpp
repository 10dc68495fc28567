// The verification of the twenty bytes at the patch sites, with the plugin's code linked into the
// test program and the simulated game's code at the real sites: the game's own code passes
// silently, and every byte that differs gets its line.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "PatchSitesFixture.h"

namespace {

using namespace testing_patch_sites;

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

INSTANTIATE_TEST_SUITE_P(AllTwentyBytes, OneChangedByte,
                         testing::Range(0, static_cast<int>(PatchRows.size() * 5)));

TEST_F(PatchSites, ReportEveryDifferingByteInTableOrder) {
    // Another plugin's jumps at site B and at site A's follow-on site.
    sim::WriteCode(sim::SiteB, {0xE9, 0x0C, 0x00, 0x00, 0x10});
    sim::WriteCode(sim::SiteAFollowOn, {0xE9, 0xF0, 0xFF, 0x00, 0x50});

    EXPECT_FALSE(VerifyPatchSites());
    EXPECT_EQ(Logged(), "Unexpected memory value at 0x  84acc1: 0xe9, expected: 0xa1\n"
                        "Unexpected memory value at 0x  84acc3: 0x0, expected: 0x95\n"
                        "Unexpected memory value at 0x  84acc4: 0x0, expected: 0xb1\n"
                        "Unexpected memory value at 0x  84acc5: 0x10, expected: 0x1\n"
                        "The code at 0x0084ACC1 leads to 0x1084ACD2, outside any module\n"
                        "Unexpected memory value at 0x  869f8c: 0xe9, expected: 0x6a\n"
                        "Unexpected memory value at 0x  869f8d: 0xf0, expected: 0x1\n"
                        "Unexpected memory value at 0x  869f8e: 0xff, expected: 0x6a\n"
                        "The code at 0x00869F8C leads to 0x50879F81, outside any module\n");
}

} // namespace
