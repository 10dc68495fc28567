#include "RefusalHandler.h"

#include <atomic>

#include <windows.h>

#include "ComposeNotice.h"
#include "OwningQuest.h"

extern "C" {
char NoticeBuffers[NoticeBufferCount][NoticeBufferSize];
}

namespace {

constexpr SHORT KeyIsDown = static_cast<SHORT>(0x8000);

// The turn of the ring: one on for every buffer taken or passed over. It wraps around in 32
// bits, where a count of buffers that is a power of two keeps the turn going on across the wrap.
std::atomic<std::uint32_t> NoticeTurn;
static_assert((NoticeBufferCount & (NoticeBufferCount - 1)) == 0);

// A buffer that a refusal is still composing into, on a thread that the system has put to sleep
// meanwhile, say, is passed over: the refusal takes the next one instead.
std::atomic<bool> Composing[NoticeBufferCount];

std::size_t TakeNoticeBuffer() {
    for (;;) {
        const std::uint32_t turn = NoticeTurn.fetch_add(1, std::memory_order_relaxed);
        const std::size_t index = turn % NoticeBufferCount;
        if (!Composing[index].exchange(true, std::memory_order_acquire)) {
            return index;
        }
    }
}

void HandOver(std::size_t index) {
    Composing[index].store(false, std::memory_order_release);
}

} // namespace

// The decision travels in EDX only: a flag in memory, written by every game thread on every
// refusal, would be one cache line that they all share, and nothing would read it.
RefusalText GetRefusalText(const InventoryEntry* entry) noexcept {
    const char* fallback = Settings.FallbackMessage.c_str();

    const std::int32_t key = Settings.QuestItemOverrideKey;
    if (key != 0 && (GetAsyncKeyState(key) & KeyIsDown)) {
        return {fallback, 1};
    }

    const GameQuest* quest = FindOwningQuest(entry);
    if (!quest) {
        return {fallback, 0};
    }
    // Composed straight into the buffer, cut to the buffer's room less its last byte, which is
    // never written: a text that fills the room ends in it.
    const std::size_t index = TakeNoticeBuffer();
    char* notice = NoticeBuffers[index];
    const bool composed = ComposeNotice(entry->form, quest, notice, NoticeBufferSize - 1);
    HandOver(index);
    // Out of memory while composing: the game still gets a text it can show.
    return {composed ? notice : fallback, 0};
}
