// One run of the real tamsorrel.dll in the plugin host, in a process of its own: a game folder and
// a Documents folder inside a fresh scratch folder, the DLL mapped, the protection calls recorded
// from then on, and a quest-held item for refusals through the patched code.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GameImage.h"
#include "GameRecords.h"
#include "PluginHost.h"

namespace reliability {

using Bytes = std::vector<std::uint8_t>;

struct PatchRow {
    std::uintptr_t address;
    Bytes unpatched;
};
extern const PatchRow PatchRows[4];

inline constexpr unsigned long GameCodeProtection = 0x20; // PAGE_EXECUTE_READ

// The refusal of the item that the default settings name "Golden Claw locked by: The Golden Claw".
inline constexpr const char* HeldItemDetail =
    "Item: 00039647 'Golden Claw'  Quest: 0001A2B3 MS01ClawQuest 'The Golden Claw'";

class PluginRun : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    void WriteSettings(const std::string& bytes);
    std::string SettingsPath() const { return sim::SettingsFilePath(game); }
    bool Query();
    bool Load();
    std::string Log() const;

    // The item of HeldItemDetail, held by its quest through a quest-object alias.
    static const InventoryEntry* HeldItem();
    // The bytes at the four patch sites, in table order.
    static std::vector<Bytes> SiteCode();
    // Where the jump at a site leads, or 0 when the site holds no jump.
    static std::uintptr_t JumpTarget(std::uintptr_t site);
    // Whether an address lies in the DLL's executable code.
    bool InPluginCode(std::uintptr_t address) const;

    std::string folder, game, documents;
    sim::LoadedPlugin plugin;
};

// The text at an address as the game would read it: the bytes up to the terminating zero, or
// more than 599 bytes (then 600 are returned) when no zero comes within the first 600.
std::string TextAt(std::uintptr_t address);

// The file's bytes and last write time, to show that nothing wrote it.
struct FileStamp {
    std::string bytes;
    std::uint64_t lastWrite;
};
// Sets the file's times far back first, so that any later write shows.
FileStamp BackdateAndStamp(const std::string& path);
FileStamp Stamp(const std::string& path);
inline bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.bytes == b.bytes && a.lastWrite == b.lastWrite;
}

// Log text (line feeds) as the log file holds it (CR LF).
std::string InFile(const std::string& lines);

} // namespace reliability
