// The plugin's side of a refusal: the text the game shows, and whether the override key lets
// the refused action go ahead.
#pragma once

#include <cstddef>

#include "GameRecords.h"

inline constexpr std::size_t NoticeBufferSize = 600;

extern "C" {

// The last composed notice; its last byte stays zero for the life of the process.
extern char NoticeBuffer[NoticeBufferSize];

// Set by the handler when the override key was down; read by the refusal stubs right after.
extern bool OverrideActive;

// The text to show for the refused entry (which may be null): the composed notice in
// NoticeBuffer, or the fallback text itself. Never null, never throws. Removes its argument.
__attribute__((stdcall)) const char* GetRefusalText(const InventoryEntry* entry) noexcept;
}
