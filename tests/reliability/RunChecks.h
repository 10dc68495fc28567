// What the reliability tests look at after a run, with the plugin in a DLL or linked into the
// test program: the item that a quest holds, the text the game was handed, and whether a file was
// written.
#pragma once

#include <cstdint>
#include <string>

#include "GameRecords.h"

namespace reliability {

// The refusal of the item that the default settings name "Golden Claw locked by: The Golden Claw".
inline constexpr const char* HeldItemDetail =
    "Item: 00039647 'Golden Claw'  Quest: 0001A2B3 MS01ClawQuest 'The Golden Claw'";

// The item of HeldItemDetail, held by its quest through a quest-object alias.
const InventoryEntry* HeldItem();

// The text at an address as the game would read it: the bytes up to the terminating zero, or
// more than 599 bytes (then 600 are returned) when no zero comes within the first 600.
std::string TextAt(std::uintptr_t address);

// The file's bytes and last write time, to show that nothing wrote it.
struct FileStamp {
    std::string bytes;
    std::uint64_t lastWrite;
};
// Sets the file's times far back first (by `minute`, a minute of that day), so that any later
// write shows. The platform's profile reader keeps a file it has read while its time stays the
// same, so files written one after another under one name need times of their own.
FileStamp BackdateAndStamp(const std::string& path, unsigned minute = 0);
FileStamp Stamp(const std::string& path);
inline bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.bytes == b.bytes && a.lastWrite == b.lastWrite;
}

// Log text (line feeds) as the log file holds it (CR LF).
std::string InFile(const std::string& lines);

} // namespace reliability
