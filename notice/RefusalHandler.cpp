#include "RefusalHandler.h"

#include <windows.h>

#include "ComposeNotice.h"
#include "OwningQuest.h"
#include "Settings.h"

extern "C" {
char NoticeBuffer[NoticeBufferSize];
bool OverrideActive;
}

namespace {
constexpr SHORT KeyIsDown = static_cast<SHORT>(0x8000);
} // namespace

RefusalText GetRefusalText(const InventoryEntry* entry) noexcept {
    OverrideActive = false;
    const char* fallback = Settings.FallbackMessage.c_str();

    const std::int32_t key = Settings.QuestItemOverrideKey;
    if (key != 0 && (GetAsyncKeyState(key) & KeyIsDown)) {
        OverrideActive = true;
        return {fallback, 1};
    }

    const GameQuest* quest = FindOwningQuest(entry);
    if (!quest) {
        return {fallback, 0};
    }
    // Composed straight into the buffer, as strncpy would copy it there: zeros behind a shorter
    // text, and the buffer's last byte never written.
    if (!ComposeNotice(entry->form, quest, NoticeBuffer, NoticeBufferSize - 1)) {
        // Out of memory while composing: the game still gets a text it can show.
        return {fallback, 0};
    }
    return {NoticeBuffer, 0};
}
