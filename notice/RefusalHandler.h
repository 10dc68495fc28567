// The plugin's side of a refusal: the text the game shows, and whether the override key lets
// the refused action go ahead.
#pragma once

#include <cstddef>
#include <cstdint>

#include "GameRecords.h"

inline constexpr std::size_t NoticeBufferSize = 600;

extern "C" {

// The last composed notice; its last byte stays zero for the life of the process.
extern char NoticeBuffer[NoticeBufferSize];

// Set by the handler when the override key was down. The stubs decide by the handler's result
// instead: on several game threads, another refusal may rewrite the flag before a stub reads it.
extern bool OverrideActive;

// The handler's answer, returned as one 8-byte value: the text in EAX, the decision in EDX.
struct RefusalText {
    const char* text;
    std::uint32_t overridden; // nonzero: the override key was down, the action goes ahead
};

// The text to show for the refused entry (which may be null): the composed notice in
// NoticeBuffer, or the fallback text itself; never null. Never throws. Removes its argument.
__attribute__((stdcall)) RefusalText GetRefusalText(const InventoryEntry* entry) noexcept;
}

static_assert(sizeof(RefusalText) == 8 && offsetof(RefusalText, overridden) == 4,
              "the stubs take the text from EAX and the decision from EDX");
