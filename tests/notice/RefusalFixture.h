// What the tests of refusals inside the simulated game share: the fixture that puts the game and
// the settings back around each test and fills every notice buffer with an earlier notice, the
// items they refuse on, and what a test reads of the ring of notice buffers.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Allocations.h"
#include "GameImage.h"
#include "GameWorld.h"
#include "HookStubs.h"
#include "PatchSites.h"
#include "QuietGame.h"
#include "RefusalHandler.h"
#include "RunChecks.h"
#include "Settings.h"
#include "WindowsDoubles.h"

namespace testing_refusal {

using namespace testing_run;

inline constexpr const char* Composed = "Amulet of Kings locked by: The Blades";
inline constexpr int OverrideKey = 0x47;

inline std::string Digits(std::size_t length) {
    std::string text(length, '0');
    for (std::size_t i = 0; i < length; ++i) {
        text[i] = static_cast<char>('0' + i % 10);
    }
    return text;
}

// What an earlier refusal left in every buffer of the ring: a notice as long as one can be, so
// that a shorter one written over it shows where it ends.
inline const std::string PreviousNotice = Digits(NoticeBufferBytes - 1);

// A buffer's 600 bytes as they are now.
inline std::string BufferBytes(const char* buffer) {
    return std::string(buffer, NoticeBufferBytes);
}

// A text written over the previous notice: its bytes and a zero, then what the buffer held behind
// them, which the game never reads, up to the buffer's last byte, which stays zero.
inline std::string AsTheBufferHoldsIt(const std::string& text) {
    if (text.size() + 1 >= NoticeBufferBytes) {
        return text + '\0';
    }
    return text + '\0' + PreviousNotice.substr(text.size() + 1) + '\0';
}

// The ring's buffer at an address, or -1 when the address is none of them.
inline int RingBufferAt(const void* address) {
    for (std::size_t i = 0; i < NoticeRingBuffers; ++i) {
        if (address == NoticeBuffers[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The buffers that no longer hold the notice the test's set-up left in each.
inline std::vector<int> RewrittenBuffers() {
    std::vector<int> rewritten;
    for (std::size_t i = 0; i < NoticeRingBuffers; ++i) {
        if (BufferBytes(NoticeBuffers[i]) != AsTheBufferHoldsIt(PreviousNotice)) {
            rewritten.push_back(static_cast<int>(i));
        }
    }
    return rewritten;
}

// All the ring's bytes, to show that a refusal left them alone.
inline std::string RingBytes() {
    return std::string(NoticeBuffers[0], NoticeRingBuffers * NoticeBufferBytes);
}

// How many buffers differ from what RingBytes() gave before.
inline std::size_t BuffersChangedSince(const std::string& ring) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i < NoticeRingBuffers; ++i) {
        changed +=
            BufferBytes(NoticeBuffers[i]) != ring.substr(i * NoticeBufferBytes, NoticeBufferBytes);
    }
    return changed;
}

inline std::uint32_t Address(const void* pointer) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

inline const GameForm* Amulet() {
    return sim::NamedItem(0x0001A2B3, "Amulet of Kings");
}

// An item held by a quest through a quest-object alias, behind an unrelated extra-data record.
inline const InventoryEntry* QuestHeld(const GameForm* item = Amulet(),
                                       const char* quest = "The Blades") {
    const GameQuest* holder = sim::Quest(0x0002C3D4, quest, "MQ101");
    const AliasInstance* instance = sim::Instance(holder, sim::Alias(QuestObjectAliasFlag));
    return sim::Entry(item, {sim::List({sim::OtherExtraData(), sim::AliasInstances({instance})})});
}

inline const InventoryEntry* HeldByNoQuest() {
    return sim::Entry(Amulet(), {sim::List({sim::OtherExtraData()})});
}

class Refusal : public testing::Test {
  protected:
    void SetUp() override {
        Settings = PluginSettings{};
        MessagePool.clear();
        sim::RestoreSiteCode();
        sim::ClearCalls();
        sim::ReplaceKeyState();
        for (char* buffer : NoticeBuffers) {
            std::memcpy(buffer, AsTheBufferHoldsIt(PreviousNotice).data(), NoticeBufferBytes);
        }
        savedWord = MessageBoxWord;
    }
    void TearDown() override {
        allocations::FailAfter(-1);
        sim::RestoreGameRoutines();
        sim::RestoreSiteCode();
        sim::RestoreKeyState();
        sim::ReleaseWorld();
        MessageBoxWord = savedWord;
        Settings = PluginSettings{};
    }
    void Install(bool messageBox) {
        Settings.ShowMessageBox = messageBox;
        ASSERT_TRUE(InstallPatches(Settings.ShowMessageBox));
    }

    std::uint32_t savedWord = 0;
};

// The buffer that the game was handed for the last notice of sim::Calls().
inline const char* LastNoticeBuffer() {
    const std::uintptr_t address = sim::Calls().notices.back().textAddress;
    const char* buffer = reinterpret_cast<const char*>(address);
    EXPECT_GE(RingBufferAt(buffer), 0) << "the notice lies outside the ring";
    return buffer;
}

} // namespace testing_refusal
