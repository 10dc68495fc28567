// The message-box word of the real plugin DLL, captured when the DLL is mapped into the simulated
// game: once, as the cell was then, and never from a cell that cannot be read. Each case maps the
// DLL into a process of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "Files.h"
#include "GameImage.h"
#include "PluginHost.h"
#include "UnixPaths.h"

namespace {

using namespace testing_files;

constexpr std::uint32_t CellAtMapping = 0x00C0FFEE;
constexpr std::uint32_t CellLater = 0x0BADCE11;

std::string DllPath() {
    return sim::WindowsPathOf(TAMSORREL_DLL);
}

// A game folder whose settings file turns the message box on, and a Documents folder for the log.
void UseGameFolders() {
    const std::string folder = FreshFolder();
    const std::string game = Join(folder, "Skyrim");
    sim::UseFolders(game, Join(folder, "Documents"));
    WriteFile(sim::SettingsFilePath(game), "[Main]\r\nShowMessageBox=1\r\n");
}

// Query and load as the script extender does for the game, then one refusal at each site of an
// item that no quest holds: the message-box words that the game's routine was handed.
std::vector<std::uint32_t> WordsShownAfterLoad(const sim::LoadedPlugin& plugin) {
    const ExtenderInterface host = sim::HostRecord();
    PluginDescription description{};
    EXPECT_TRUE(plugin.query(&host, &description));
    EXPECT_TRUE(plugin.load(&host));
    sim::ClearCalls();
    sim::RefuseAt(sim::SiteA, nullptr);
    sim::RefuseAt(sim::SiteB, nullptr);
    std::vector<std::uint32_t> words;
    for (const sim::MessageBoxCall& call : sim::Calls().messageBoxes) {
        EXPECT_EQ(call.text, "Quest Item!");
        words.push_back(call.arguments[5]);
    }
    return words;
}

TEST(MessageBoxWord, IsTheCellAsItWasWhenTheDllWasMapped) {
    UseGameFolders();
    sim::WriteCell(sim::MessageBoxWordCell, CellAtMapping);
    const sim::LoadedPlugin plugin = sim::LoadPlugin(DllPath());
    ASSERT_NE(plugin.module, nullptr) << DllPath();
    sim::WriteCell(sim::MessageBoxWordCell, CellLater);

    EXPECT_EQ(WordsShownAfterLoad(plugin),
              (std::vector<std::uint32_t>{CellAtMapping, CellAtMapping}));
}

// --- A cell that cannot be read ---

struct Unreadable {
    const char* name;
    DWORD protection;
};

DWORD PageProtection(const void* page) {
    MEMORY_BASIC_INFORMATION region;
    VirtualQueryEx(GetCurrentProcess(), page, &region, sizeof region);
    return region.Protect;
}

void PrintTo(const Unreadable& unreadable, std::ostream* out) {
    *out << unreadable.name;
}

class UnreadableCell : public testing::TestWithParam<Unreadable> {};

// The cell holds a value, but its page cannot be read when the DLL is mapped: the mapping goes
// through, the editor gate refuses, and the word handed to the message box is 0.
TEST_P(UnreadableCell, MapsTheDllAndCapturesZero) {
    UseGameFolders();
    sim::WriteCell(sim::MessageBoxWordCell, CellAtMapping);
    void* page = reinterpret_cast<void*>(sim::MessageBoxWordCell & ~std::uintptr_t{0xFFF});
    DWORD previous;
    ASSERT_TRUE(VirtualProtectEx(GetCurrentProcess(), page, 1, GetParam().protection, &previous));
    const DWORD unreadable = PageProtection(page);
    const sim::LoadedPlugin plugin = sim::LoadPlugin(DllPath());
    // A touch of a guard page would have cleared its guard.
    EXPECT_EQ(PageProtection(page), unreadable) << "the plugin never touched the page";
    ASSERT_TRUE(VirtualProtectEx(GetCurrentProcess(), page, 1, previous, &previous));
    ASSERT_NE(plugin.module, nullptr) << DllPath();

    const ExtenderInterface editor = sim::HostRecord(sim::RuntimeVersion, true);
    PluginDescription description{};
    EXPECT_FALSE(plugin.query(&editor, &description));

    EXPECT_EQ(WordsShownAfterLoad(plugin), (std::vector<std::uint32_t>{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Protections, UnreadableCell,
                         testing::Values(Unreadable{"NoAccess", PAGE_NOACCESS},
                                         Unreadable{"Guard", PAGE_READWRITE | PAGE_GUARD}),
                         [](const testing::TestParamInfo<Unreadable>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
