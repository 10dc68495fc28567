// Where a changed patch site leads, as the verification logs it behind that row's byte lines:
// jumps and calls into modules, through cells and chains of relays, and into memory that cannot
// be read, which must not crash the verification.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include <windows.h>

#include "PatchSitesFixture.h"

namespace {

using namespace testing_patch_sites;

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

} // namespace
