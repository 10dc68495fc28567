// The floor that the plugin's own work is held against: the placeholder expansion as one lean pass
// into a fixed buffer, and a refusal handler built on it, with the plugin's walk over the game's
// records and the same casts, entered from site A by a stub of its own. For the benchmark only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "NoticeText.h"

// What the lean pass returns where the plugin's one read hands over to its six passes.
inline constexpr std::size_t LeanHandsOver = SIZE_MAX;

// The template with the values in it, written into out: its first limit bytes, or all of a shorter
// text, and nothing behind them; the number of bytes written. Byte by byte, without a call into
// the C runtime. It makes the hand-over checks of the plugin's one read (a value that holds a
// "{", or a "{" that starts no placeholder but could start one together with what a later pass
// inserts), and gives LeanHandsOver where they say that the six passes could give another text.
std::size_t LeanExpand(std::string_view templateText, const NoticeValues& values, char* out,
                       std::size_t limit);

extern "C" {
// The lean handler's stub: what the plugin's refusal stub does at site A (the entry in EDI, the
// text in EAX, the decision in EDX), around the lean handler.
void LeanRefusalStubA();
}
