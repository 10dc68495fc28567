// The plugin's side of a refusal: the text the game shows, and whether the override key lets
// the refused action go ahead.
#pragma once

#include <cstddef>
#include <cstdint>

#include "GameRecords.h"
#include "Settings.h"

// A notice buffer holds the longest template that the settings file can give, whole, and the
// zero behind it.
inline constexpr std::size_t NoticeBufferSize = MaxSettingLength + 1;

// The composed notices are handed to the game in a ring of buffers, taken in turn. Game threads
// may refuse at the same moment, and the game may read a text after the next refusal has
// begun: a buffer is written again only once the turn has gone round the whole ring, after this
// many further notices on one thread (fewer when the turn passes over a buffer that another
// refusal is still composing into).
inline constexpr std::size_t NoticeBufferCount = 64;

extern "C" {

// The ring. The last byte of every buffer stays zero for the life of the process.
extern char NoticeBuffers[NoticeBufferCount][NoticeBufferSize];

// The handler's answer, returned as one 8-byte value: the text in EAX, the decision in EDX.
struct RefusalText {
    const char* text;
    std::uint32_t overridden; // nonzero: the override key was down, the action goes ahead
};

// The text to show for the refused entry (which may be null): the composed notice in the next
// buffer of the ring, or the fallback text itself; never null. Never throws. Removes its
// argument.
__attribute__((stdcall)) RefusalText GetRefusalText(const InventoryEntry* entry) noexcept;
}

static_assert(sizeof(RefusalText) == 8 && offsetof(RefusalText, overridden) == 4,
              "the stubs take the text from EAX and the decision from EDX");
