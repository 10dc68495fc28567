// One run of the real tamsorrel.dll in the plugin host, in a process of its own: a game folder and
// a Documents folder inside a fresh scratch folder, the game's message-box word in its cell, the
// DLL mapped, the protection calls recorded from then on. For the programs that load the plugin;
// with the rows of the patch sites (PatchRows.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ExtenderRecords.h"
#include "GameImage.h"
#include "GameRecords.h"
#include "PatchRows.h"
#include "PluginHost.h"

namespace testing_plugin {

// What the game's data cell holds for its message-box routine when the DLL is mapped.
inline constexpr std::uint32_t GameMessageBoxWord = 0x00C0FFEE;

class PluginRun : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    void WriteSettings(const std::string& bytes);
    std::string SettingsPath() const { return sim::SettingsFilePath(game); }
    // The query, with the numbers of `description` set to 0xCCCCCCCC and its name to null first,
    // so that a field the plugin leaves alone shows.
    bool Query(const ExtenderInterface& host = sim::HostRecord());
    bool Load();
    std::string Log() const;

    // Where the jump at a site leads, or 0 when the site holds no jump.
    static std::uintptr_t JumpTarget(std::uintptr_t site);
    // Whether an address lies in the DLL's executable code, where every jump written into the
    // game must lead.
    bool InPluginCode(std::uintptr_t address) const;
    // The lines with which a verification meets the jumps that this run's plugin wrote at site A
    // and site B: one for each byte that differs from the game's code, then where the site leads.
    std::string LinesForOwnJumps() const;

    std::string folder, game, documents;
    sim::LoadedPlugin plugin;
    PluginDescription description{};
};

} // namespace testing_plugin
