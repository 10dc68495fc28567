#include "RefusalHandler.h"

#include <cstring>
#include <string>

#include <windows.h>

#include "ComposeNotice.h"
#include "GameAddresses.h"
#include "InitOrder.h"
#include "OwningQuest.h"
#include "Settings.h"

static_assert(sizeof(bool) == 1, "the stubs test OverrideActive as one byte");

extern "C" {
char NoticeBuffer[NoticeBufferSize];
bool OverrideActive;
std::uint32_t MessageBoxWord;
}

namespace {

// The DLL is mapped in processes other than the game too (the editor, tools), where the game's
// cell may not exist: there the word stays 0 instead of the mapping crashing.
bool IsReadable(std::uintptr_t address, std::size_t size) {
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof region) == 0) {
        return false;
    }
    constexpr DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                               PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    const auto regionEnd = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
    return region.State == MEM_COMMIT && (region.Protect & readable) &&
           !(region.Protect & PAGE_GUARD) && address + size <= regionEnd;
}

// The first of the module's static initialisers, ahead of the settings' built-in texts.
__attribute__((constructor(MessageBoxWordInitPriority))) void CaptureMessageBoxWord() {
    if (IsReadable(GameAddress::MessageBoxWordCell, sizeof MessageBoxWord)) {
        MessageBoxWord = *reinterpret_cast<const std::uint32_t*>(GameAddress::MessageBoxWordCell);
    }
}

constexpr SHORT KeyIsDown = static_cast<SHORT>(0x8000);

} // namespace

const char* GetRefusalText(const InventoryEntry* entry) noexcept {
    OverrideActive = false;
    const char* fallback = Settings.FallbackMessage.c_str();

    const std::int32_t key = Settings.QuestItemOverrideKey;
    if (key != 0 && (GetAsyncKeyState(key) & KeyIsDown)) {
        OverrideActive = true;
        return fallback;
    }

    const GameQuest* quest = FindOwningQuest(entry);
    if (!quest) {
        return fallback;
    }
    try {
        const std::string notice = ComposeNotice(entry->form, quest);
        // As strncpy: zeros behind a shorter text; the buffer's last byte is never written.
        std::strncpy(NoticeBuffer, notice.c_str(), NoticeBufferSize - 1);
        return NoticeBuffer;
    } catch (...) {
        // Out of memory while composing: the game still gets a text it can show.
        return fallback;
    }
}
