#include "RefusalHandler.h"

#include <cstring>
#include <string>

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
    try {
        const std::string notice = ComposeNotice(entry->form, quest);
        // As strncpy: zeros behind a shorter text; the buffer's last byte is never written.
        std::strncpy(NoticeBuffer, notice.c_str(), NoticeBufferSize - 1);
        return {NoticeBuffer, 0};
    } catch (...) {
        // Out of memory while composing: the game still gets a text it can show.
        return {fallback, 0};
    }
}
