// One run of the real tamsorrel.dll in the plugin host, in a process of its own: a game folder and
// a Documents folder inside a fresh scratch folder, the DLL mapped, the protection calls recorded
// from then on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GameImage.h"
#include "GameRecords.h"
#include "PluginHost.h"
#include "RunChecks.h"

namespace reliability {

using Bytes = std::vector<std::uint8_t>;

struct PatchRow {
    std::uintptr_t address;
    Bytes unpatched;
};
extern const PatchRow PatchRows[4];

inline constexpr unsigned long GameCodeProtection = 0x20; // PAGE_EXECUTE_READ

class PluginRun : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    void WriteSettings(const std::string& bytes);
    std::string SettingsPath() const { return sim::SettingsFilePath(game); }
    bool Query();
    bool Load();
    std::string Log() const;

    // Where the jump at a site leads, or 0 when the site holds no jump.
    static std::uintptr_t JumpTarget(std::uintptr_t site);
    // Whether an address lies in the DLL's executable code.
    bool InPluginCode(std::uintptr_t address) const;

    std::string folder, game, documents;
    sim::LoadedPlugin plugin;
};

} // namespace reliability
