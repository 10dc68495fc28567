/*
 * Maps the plugin's DLL into the test process, drives it through its query and load entry points,
 * and reads back the log and the patched code. SetUp fixes the order: folders and game cell, then
 * the DLL, then the recording of protection calls. The inspecting methods work on the process's
 * live memory, so what they return depends on whether Load has run.
 */
#include "PluginRun.h"

#include <cstdio>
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
    // The folders and the cell's word are in place before the DLL is mapped, so code that runs
    // during the mapping already finds them.
    sim::UseFolders(game, documents);
    sim::WriteCell(sim::MessageBoxWordCell, GameMessageBoxWord);
    plugin = sim::LoadPlugin(sim::WindowsPathOf(TAMSORREL_DLL));
    // A failed assertion ends SetUp and the test body is skipped, so Query and Load are not called
    // through null pointers.
    ASSERT_NE(plugin.module, nullptr) << TAMSORREL_DLL;
    ASSERT_NE(plugin.query, nullptr);
    ASSERT_NE(plugin.load, nullptr);
    // From here on, and not while the DLL was mapped: only the plugin's own calls count.
    sim::ReplaceProtection();
}

void PluginRun::TearDown() {
    // The test framework also calls TearDown after a failed SetUp, so this can run without a
    // ReplaceProtection before it.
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
    // 0xE9 is the x86 near jump with a 32-bit displacement.
    if (code[0] != 0xE9) {
        return 0;
    }
    std::uint32_t displacement;
    // The displacement starts at an odd offset in the buffer, so it is copied and not read through
    // a cast pointer.
    std::memcpy(&displacement, &code[1], 4);
    // The displacement counts from the end of the five-byte jump: at 0x1000, 0x20 leads to 0x1025.
    // A backward jump works by 32-bit wrapping: 0xFFFFFFF0 leads to 0xFF5.
    return site + 5 + displacement;
}

bool PluginRun::InPluginCode(std::uintptr_t address) const {
    // A module handle is the address at which the image is mapped. Its DOS header gives the offset
    // of the PE headers, and the section table follows those.
    const auto base = reinterpret_cast<std::uintptr_t>(plugin.module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(headers);
    for (int i = 0; i < headers->FileHeader.NumberOfSections; ++i, ++section) {
        // Section addresses are relative to the base; the end of the range is exclusive.
        const std::uintptr_t start = base + section->VirtualAddress;
        if ((section->Characteristics & IMAGE_SCN_MEM_EXECUTE) && address >= start &&
            address < start + section->Misc.VirtualSize) {
            return true;
        }
    }
    return false;
}

std::string PluginRun::LinesForOwnJumps() const {
    std::string lines;
    // The first two rows are the sites A and B; the follow-on rows get no lines here.
    for (std::size_t row = 0; row < 2; ++row) {
        const PatchRow& site = PatchRows[row];
        const Bytes found = sim::ReadCode(site.address, 5);
        char line[96];
        for (std::size_t i = 0; i < found.size(); ++i) {
            // A jump byte that happens to equal the game's byte gets no line, so a site can have
            // fewer than five.
            if (found[i] != site.unpatched[i]) {
                std::snprintf(line, sizeof line,
                              "Unexpected memory value at 0x  %06x: 0x%x, expected: 0x%x\r\n",
                              static_cast<unsigned>(site.address + i), found[i], site.unpatched[i]);
                lines += line;
            }
        }
        // The target is given relative to the DLL's base, so the text fits wherever the DLL was
        // mapped: base 0x10000000 and target 0x10001230 print +0x1230.
        std::snprintf(line, sizeof line, "The code at 0x%08X leads into tamsorrel.dll+0x%X\r\n",
                      static_cast<unsigned>(site.address),
                      static_cast<unsigned>(JumpTarget(site.address) -
                                            reinterpret_cast<std::uintptr_t>(plugin.module)));
        lines += line;
    }
    return lines;
}

} // namespace testing_plugin
