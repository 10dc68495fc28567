// What a test looks at after a run, with the plugin in a DLL or linked into the test program: the
// item that a quest holds, the text the game was handed, and the log's text as its file holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "GameRecords.h"

namespace testing_run {

// The refusal of the item that the default settings name "Golden Claw locked by: The Golden Claw".
inline constexpr const char* HeldItemDetail =
    "Item: 00039647 'Golden Claw'  Quest: 0001A2B3 MS01ClawQuest 'The Golden Claw'";

// The item of HeldItemDetail, held by its quest through a quest-object alias.
const InventoryEntry* HeldItem();

// The game is handed each composed notice in a buffer of a ring of 64, of 600 bytes each (at most
// 599 bytes of text and the zero behind them): a text stays as it was handed over while 63 more
// notices are composed.
inline constexpr std::size_t NoticeRingBuffers = 64;
inline constexpr std::size_t NoticeBufferBytes = 600;

// The text at an address as the game would read it: the bytes up to the terminating zero, or
// more than 599 bytes (then 600 are returned) when no zero comes within the first 600.
std::string TextAt(std::uintptr_t address);

// Log text (line feeds) as the log file holds it (CR LF).
std::string InFile(const std::string& lines);

} // namespace testing_run
