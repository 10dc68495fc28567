#include "PluginRun.h"

#include <cstring>

#include <windows.h>

#include "Files.h"
#include "GameWorld.h"
#include "UnixPaths.h"
#include "WindowsDoubles.h"

namespace testing_plugin {

void PluginRun::SetUp() {
    folder = testing_files::FreshFolder();
    game = testing_files::Join(folder, "Game");
    documents = testing_files::Join(folder, "Documents");
    sim::UseFolders(game, documents);
    sim::WriteCell(sim::MessageBoxWordCell, GameMessageBoxWord);
    plugin = sim::LoadPlugin(sim::WindowsPathOf(TAMSORREL_DLL));
    ASSERT_NE(plugin.module, nullptr) << TAMSORREL_DLL;
    ASSERT_NE(plugin.query, nullptr);
    ASSERT_NE(plugin.load, nullptr);
    // From here on, and not while the DLL was mapped: only the plugin's own calls count.
    sim::ReplaceProtection();
}

void PluginRun::TearDown() {
    sim::RestoreProtection();
    sim::RestoreKeyState();
    sim::RestoreFolderLookup();
}

void PluginRun::WriteSettings(const std::string& bytes) {
    testing_files::WriteFile(SettingsPath(), bytes);
}

bool PluginRun::Query(const ExtenderInterface& host) {
    description = {0xCCCCCCCC, nullptr, 0xCCCCCCCC};
    return plugin.query(&host, &description);
}

bool PluginRun::Load() {
    const ExtenderInterface host = sim::HostRecord();
    return plugin.load(&host);
}

std::string PluginRun::Log() const {
    return testing_files::ReadFile(sim::LogFilePath(documents));
}

std::uintptr_t PluginRun::JumpTarget(std::uintptr_t site) {
    const Bytes code = sim::ReadCode(site, 5);
    if (code[0] != 0xE9) {
        return 0;
    }
    std::uint32_t displacement;
    std::memcpy(&displacement, &code[1], 4);
    return site + 5 + displacement;
}

bool PluginRun::InPluginCode(std::uintptr_t address) const {
    const auto base = reinterpret_cast<std::uintptr_t>(plugin.module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(headers);
    for (int i = 0; i < headers->FileHeader.NumberOfSections; ++i, ++section) {
        const std::uintptr_t start = base + section->VirtualAddress;
        if ((section->Characteristics & IMAGE_SCN_MEM_EXECUTE) && address >= start &&
            address < start + section->Misc.VirtualSize) {
            return true;
        }
    }
    return false;
}

} // namespace testing_plugin
