// The patch table, its verification and the writing of the jumps, with the plugin's code linked
// into the test program and the simulated game's code at the real sites. The protection calls
// go through a double that records them and can refuse one; the game's code pages are
// read-only, so a write without the plugin's own protection change would crash the test. A whole
// installation with each of its protection calls refused in turn runs through the real DLL
// (reliability/FaultsTest.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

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
void (*const Stubs[])() = {RefusalStubA, RefusalStubB, MessageBoxStubA, MessageBoxStubB};
static_assert(std::size(Stubs) == PatchSiteCount);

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

// --- Where a changed site leads: the line behind that row's byte lines ---

// The byte lines of the verification for one row as its code stands now.
std::string ByteLines(const PatchRow& row) {
    std::string lines;
    const Bytes found = sim::ReadCode(row.address, 5);
    for (std::size_t i = 0; i < 5; ++i) {
        if (found[i] != row.unpatched[i]) {
            char line[80];
            std::snprintf(line, sizeof line,
                          "Unexpected memory value at 0x%8x: 0x%x, expected: 0x%x\n",
                          row.address + i, found[i], row.unpatched[i]);
            lines += line;
        }
    }
    return lines;
}

std::string LeadsInto(std::uintptr_t site, const char* module, std::uintptr_t offset) {
    char line[400]; // a module's name may be as long as its path
    std::snprintf(line, sizeof line, "The code at 0x%08X leads into %s+0x%X\n", site, module,
                  offset);
    return line;
}

std::string LeadsIntoTheModuleAt(std::uintptr_t site, std::uintptr_t base, std::uintptr_t offset) {
    char line[128];
    std::snprintf(line, sizeof line, "The code at 0x%08X leads into the module at 0x%08X+0x%X\n",
                  site, base, offset);
    return line;
}

std::string LeadsOutside(std::uintptr_t site, std::uintptr_t target) {
    char line[128];
    std::snprintf(line, sizeof line, "The code at 0x%08X leads to 0x%08X, outside any module\n",
                  site, target);
    return line;
}

// Relay code as hooking libraries place it: a page of allocated, executable memory, and behind it
// a page that cannot be read at all, where any read would crash the test.
struct Relays {
    std::uintptr_t code;
    std::uintptr_t unreadable;
};

// A 6-byte instruction on the value in a cell: FF 25, a jump to it; FF 15, a call of it; FF 35,
// a push of it.
Bytes ThroughCell(std::uint8_t modRm, std::uintptr_t cell) {
    Bytes bytes{0xFF, modRm, 0, 0, 0, 0};
    std::memcpy(&bytes[2], &cell, 4);
    return bytes;
}

Bytes JumpThroughCell(std::uintptr_t cell) {
    return ThroughCell(0x25, cell);
}

constexpr std::uintptr_t GameDataCell = 0x01A00000;

// Relay code is written directly: the relays' memory is writable.
void PutRelay(std::uintptr_t at, const Bytes& bytes) {
    std::memcpy(reinterpret_cast<void*>(at), bytes.data(), bytes.size());
}

void PutJumpThroughCell(std::uintptr_t at, std::uintptr_t cell, std::uintptr_t target) {
    PutRelay(at, JumpThroughCell(cell));
    std::memcpy(reinterpret_cast<void*>(cell), &target, 4);
}

// A place inside kernel32.dll; nothing is read there.
std::uintptr_t InKernel32(std::uintptr_t offset) {
    return reinterpret_cast<std::uintptr_t>(GetModuleHandleA("kernel32.dll")) + offset;
}

// A chain of relays from the first relay on: relay i jumps to relay i + 1, by turns through a cell
// and directly, and the last one to the target. Returns the address of relay `stopAt`.
std::uintptr_t PutRelayChain(const Relays& relays, int count, std::uintptr_t target, int stopAt) {
    const auto relay = [&](int i) { return relays.code + 0x20 * static_cast<std::uintptr_t>(i); };
    for (int i = 0; i < count; ++i) {
        const std::uintptr_t next = i + 1 < count ? relay(i + 1) : target;
        if (i % 2 == 0) {
            PutJumpThroughCell(relay(i), relay(i) + 0x10, next);
        } else {
            PutRelay(relay(i), sim::RelativeInstruction(relay(i), next));
        }
    }
    return relay(stopAt);
}

// Changes the game's code as another plugin would; returns the row whose line is expected and the
// line itself ("" for none).
struct Lead {
    std::size_t row;
    std::string line;
};
struct LeadCase {
    const char* name;
    Lead (*change)(const Relays&);
};
void PrintTo(const LeadCase& c, std::ostream* out) {
    *out << c.name;
}

const LeadCase LeadCases[] = {
    {"JumpIntoAModule",
     [](const Relays&) {
         sim::WriteCode(sim::SiteA, sim::RelativeInstruction(sim::SiteA, InKernel32(0x1234)));
         return Lead{0, LeadsInto(sim::SiteA, "kernel32.dll", 0x1234)};
     }},
    // The program's file name only, without its folder.
    {"CallIntoTheProgram",
     [](const Relays&) {
         const auto target = reinterpret_cast<std::uintptr_t>(RefusalStubA);
         sim::WriteCode(sim::SiteB, sim::RelativeInstruction(sim::SiteB, target, 0xE8));
         const auto program = reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr));
         return Lead{1, LeadsInto(sim::SiteB, "patch_sites_test.exe", target - program)};
     }},
    // Its sixth byte is the first of the follow-on site, which then differs as well.
    {"JumpThroughACellIntoAModule",
     [](const Relays&) {
         sim::WriteCell(GameDataCell, InKernel32(0x2000));
         sim::WriteCode(sim::SiteA, JumpThroughCell(GameDataCell));
         return Lead{0, LeadsInto(sim::SiteA, "kernel32.dll", 0x2000)};
     }},
    // Of the instructions on a cell, only the jump leads elsewhere.
    {"CallThroughACell",
     [](const Relays&) {
         sim::WriteCell(GameDataCell, InKernel32(0x2000));
         sim::WriteCode(sim::SiteA, ThroughCell(0x15, GameDataCell));
         return Lead{0, ""};
     }},
    {"PushThroughACell",
     [](const Relays&) {
         sim::WriteCell(GameDataCell, InKernel32(0x2000));
         sim::WriteCode(sim::SiteB, ThroughCell(0x35, GameDataCell));
         return Lead{1, ""};
     }},
    // A module whose file name cannot be had is named by the place it lies at.
    {"JumpIntoAModuleWithoutAFileName",
     [](const Relays&) {
         sim::ReplaceModuleFileName();
         sim::WriteCode(sim::SiteA, sim::RelativeInstruction(sim::SiteA, InKernel32(0x1234)));
         return Lead{0, LeadsIntoTheModuleAt(sim::SiteA, InKernel32(0), 0x1234)};
     }},
    // A module's path that fills the whole buffer of 260 bytes, which Windows XP leaves without a
    // zero behind it: the name is cut at 259 bytes, and nothing is written behind the buffer.
    {"JumpIntoAModuleWhosePathFillsTheBuffer",
     [](const Relays&) {
         const std::string folder = "C:\\Mods\\";
         const std::string path = folder + std::string(300, 'm');
         sim::ReplaceModuleFileNameWith(path);
         sim::WriteCode(sim::SiteA, sim::RelativeInstruction(sim::SiteA, InKernel32(0x1234)));
         const std::string name = path.substr(folder.size(), 259 - folder.size());
         return Lead{0, LeadsInto(sim::SiteA, name.c_str(), 0x1234)};
     }},
    {"FourRelaysIntoAModule",
     [](const Relays& relays) {
         PutRelayChain(relays, 4, InKernel32(0x1234), 0);
         sim::WriteCode(sim::SiteBFollowOn,
                        sim::RelativeInstruction(sim::SiteBFollowOn, relays.code));
         return Lead{3, LeadsInto(sim::SiteBFollowOn, "kernel32.dll", 0x1234)};
     }},
    // Four further jumps are followed, and no more.
    {"FiveRelaysEndAtTheFifth",
     [](const Relays& relays) {
         const std::uintptr_t fifth = PutRelayChain(relays, 5, InKernel32(0x1234), 4);
         sim::WriteCode(sim::SiteA, sim::RelativeInstruction(sim::SiteA, relays.code));
         return Lead{0, LeadsOutside(sim::SiteA, fifth)};
     }},
    {"TargetThatCannotBeRead",
     [](const Relays& relays) {
         sim::WriteCode(sim::SiteB, sim::RelativeInstruction(sim::SiteB, relays.unreadable));
         return Lead{1, LeadsOutside(sim::SiteB, relays.unreadable)};
     }},
    {"CellThatCannotBeRead",
     [](const Relays& relays) {
         sim::WriteCode(sim::SiteB, JumpThroughCell(relays.unreadable));
         return Lead{1, ""};
     }},
    {"RelayThroughACellThatCannotBeRead",
     [](const Relays& relays) {
         PutRelay(relays.code, JumpThroughCell(relays.unreadable));
         sim::WriteCode(sim::SiteAFollowOn,
                        sim::RelativeInstruction(sim::SiteAFollowOn, relays.code));
         return Lead{2, LeadsOutside(sim::SiteAFollowOn, relays.code)};
     }},
    // A relay is followed only where it is a jump: a call there ends the way.
    {"CallAtARelay",
     [](const Relays& relays) {
         PutRelay(relays.code, sim::RelativeInstruction(relays.code, InKernel32(0x1234), 0xE8));
         sim::WriteCode(sim::SiteA, sim::RelativeInstruction(sim::SiteA, relays.code));
         return Lead{0, LeadsOutside(sim::SiteA, relays.code)};
     }},
    {"CallThroughACellAtARelay",
     [](const Relays& relays) {
         PutRelay(relays.code, ThroughCell(0x15, relays.code + 0x10));
         const std::uintptr_t target = InKernel32(0x1234);
         std::memcpy(reinterpret_cast<void*>(relays.code + 0x10), &target, 4);
         sim::WriteCode(sim::SiteB, sim::RelativeInstruction(sim::SiteB, relays.code));
         return Lead{1, LeadsOutside(sim::SiteB, relays.code)};
     }},
    // The relay's opcode is the last readable byte; its displacement lies on the page behind.
    {"RelayWhoseDisplacementCannotBeRead",
     [](const Relays& relays) {
         const std::uintptr_t relay = relays.unreadable - 1;
         *reinterpret_cast<std::uint8_t*>(relay) = 0xE9;
         sim::WriteCode(sim::SiteB, sim::RelativeInstruction(sim::SiteB, relay));
         return Lead{1, LeadsOutside(sim::SiteB, relay)};
     }},
    // Changed, but by no jump or call.
    {"NoJump",
     [](const Relays&) {
         sim::WriteCode(sim::SiteB, {0x90, 0x90, 0x90, 0x90, 0x90});
         return Lead{1, ""};
     }},
};

class SiteLead : public PatchSites, public testing::WithParamInterface<LeadCase> {
  protected:
    void SetUp() override {
        PatchSites::SetUp();
        void* pages =
            VirtualAlloc(nullptr, 0x2000, MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READWRITE);
        ASSERT_NE(pages, nullptr);
        relays.code = reinterpret_cast<std::uintptr_t>(pages);
        relays.unreadable = relays.code + 0x1000;
        DWORD previous;
        ASSERT_TRUE(VirtualProtectEx(GetCurrentProcess(),
                                     reinterpret_cast<void*>(relays.unreadable), 0x1000,
                                     PAGE_NOACCESS, &previous));
    }
    void TearDown() override {
        sim::RestoreModuleFileName();
        VirtualFree(reinterpret_cast<void*>(relays.code), 0, MEM_RELEASE);
        PatchSites::TearDown();
    }
    Relays relays{};
};

TEST_P(SiteLead, IsLoggedBehindTheRowsByteLines) {
    const Lead lead = GetParam().change(relays);

    EXPECT_FALSE(VerifyPatchSites());
    std::string expected;
    for (std::size_t i = 0; i < PatchRows.size(); ++i) {
        expected += ByteLines(PatchRows[i]) + (i == lead.row ? lead.line : "");
    }
    EXPECT_EQ(Logged(), expected);
    EXPECT_EQ(sim::WritesBehindModuleFileName(), 0u) << "written behind the module path's buffer";
    EXPECT_TRUE(sim::ProtectCalls().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SiteLead, testing::ValuesIn(LeadCases),
                         [](const testing::TestParamInfo<LeadCase>& info) {
                             return std::string(info.param.name);
                         });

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
