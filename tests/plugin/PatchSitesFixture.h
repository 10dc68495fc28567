// What the tests of the patch sites share: the fixture that puts the game's code back and records
// the protection calls around each test, with standard output as the log, and the stub that the
// jump of each row leads to.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>

#include "Files.h"
#include "GameImage.h"
#include "HookStubs.h"
#include "PatchRows.h"
#include "PatchSites.h"
#include "RelativeInstruction.h"
#include "WindowsDoubles.h"

namespace testing_patch_sites {

using namespace testing_files;
using namespace testing_plugin;

// The stub that the jump of each row leads to.
void (*const Stubs[])() = {RefusalStubA, RefusalStubB, MessageBoxStubA, MessageBoxStubB};
static_assert(std::size(Stubs) == PatchSiteCount);

inline Bytes JumpToStub(std::size_t row) {
    return sim::RelativeInstruction(PatchRows[row].address,
                                    reinterpret_cast<std::uintptr_t>(Stubs[row]));
}

// A row's code with the jump's opcode written over its first byte, and nothing more.
inline Bytes OpcodeOnly(std::size_t row) {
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

} // namespace testing_patch_sites
