/*
 * Builds the item that a quest holds, reads text back from an address and stamps files for the
 * reliability tests. BackdateAndStamp changes a file's times and then hands over to Stamp, which
 * pairs the bytes with the write time, so a later Stamp differs after a write even when the bytes
 * came out equal.
 */
#include "RunChecks.h"

#include <cstring>

#include <windows.h>

#include "Files.h"
#include "GameWorld.h"

namespace reliability {

const InventoryEntry* HeldItem() {
    const GameQuest* quest = sim::Quest(0x0001A2B3, "The Golden Claw", "MS01ClawQuest");
    const GameForm* item = sim::NamedItem(0x00039647, "Golden Claw");
    return sim::Entry(item,
                      {sim::List({sim::OtherExtraData(),
                                  sim::AliasInstances({sim::Instance(quest, sim::Alias(0x04))})})});
}

std::string TextAt(std::uintptr_t address) {
    const auto* text = reinterpret_cast<const char*>(address);
    const std::size_t length = strnlen(text, 600);
    return std::string(text, length);
}

namespace {
std::uint64_t LastWrite(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // The structure starts zeroed, so a path whose attributes can't be read gives 0.
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
           data.ftLastWriteTime.dwLowDateTime;
}
} // namespace

FileStamp BackdateAndStamp(const std::string& path, unsigned minute) {
    SYSTEMTIME old{};
    old.wYear = 2001;
    old.wMonth = 1;
    old.wDay = 1;
    // Wraps after a day: minute 61 gives 01:01, and 1440 gives 00:00, the same time as 0.
    old.wHour = static_cast<WORD>(minute / 60 % 24);
    old.wMinute = static_cast<WORD>(minute % 60);
    FILETIME time;
    SystemTimeToFileTime(&old, &time);
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        SetFileTime(file, &time, &time, &time);
        CloseHandle(file);
    }
    return Stamp(path);
}

FileStamp Stamp(const std::string& path) {
    return {testing_files::ReadFile(path), LastWrite(path)};
}

std::string InFile(const std::string& lines) {
    std::string text;
    for (const char c : lines) {
        // Each line feed gets a carriage return, so text that already holds CR LF would come out
        // as CR CR LF.
        if (c == '\n') {
            text += '\r';
        }
        text += c;
    }
    return text;
}

} // namespace reliability
