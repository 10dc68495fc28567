// The message-box word of the real plugin DLL, captured when the DLL is mapped into the simulated
// game: once, before the settings' texts are built, and never from a cell that cannot be read.
// Each case maps the DLL into a process of its own.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "EntryPatch.h"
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

// --- The capture comes before the settings' built-in texts ---

// Whether the writable sections of the module point at the text's constant in its read-only
// sections: a built setting points at its built-in text, so once the settings are built, the
// module's data holds the constant's address; before, it holds none.
bool WritableDataHolds(std::uintptr_t module, std::string_view text) {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(module + dos->e_lfanew);
    const IMAGE_SECTION_HEADER* sections = IMAGE_FIRST_SECTION(nt);
    const auto contents = [module](const IMAGE_SECTION_HEADER& section) {
        return std::string_view(reinterpret_cast<const char*>(module + section.VirtualAddress),
                                section.Misc.VirtualSize);
    };
    std::vector<std::uint32_t> constants;
    for (unsigned i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
        const std::string_view data = contents(sections[i]);
        if (!(sections[i].Characteristics & IMAGE_SCN_MEM_WRITE)) {
            for (std::size_t at = data.find(text); at != std::string_view::npos;
                 at = data.find(text, at + 1)) {
                constants.push_back(
                    static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data.data() + at)));
            }
        }
    }
    for (unsigned i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
        const std::string_view data = contents(sections[i]);
        if (!(sections[i].Characteristics & IMAGE_SCN_MEM_WRITE)) {
            continue;
        }
        for (const std::uint32_t constant : constants) {
            const std::string_view address(reinterpret_cast<const char*>(&constant),
                                           sizeof constant);
            if (data.find(address) != std::string_view::npos) {
                return true;
            }
        }
    }
    return false;
}

std::uintptr_t ModuleOf(const void* code) {
    MEMORY_BASIC_INFORMATION region;
    VirtualQueryEx(GetCurrentProcess(), code, &region, sizeof region);
    return reinterpret_cast<std::uintptr_t>(region.AllocationBase);
}

struct CellQuery {
    bool asked = false;
    std::uintptr_t askedBy = 0; // the module whose code asked
    bool fallbackTextBuilt = false;
};
CellQuery Query;
const std::string_view FallbackText("Quest Item!", sizeof "Quest Item!"); // with its zero

// In place of VirtualQuery while the DLL is mapped: notes what was built when the plugin asked
// about the game's cell, then answers as VirtualQuery does.
SIZE_T WINAPI WatchingQuery(LPCVOID address, PMEMORY_BASIC_INFORMATION info, SIZE_T size) {
    if (reinterpret_cast<std::uintptr_t>(address) == sim::MessageBoxWordCell && !Query.asked) {
        Query.asked = true;
        Query.askedBy = ModuleOf(__builtin_return_address(0));
        Query.fallbackTextBuilt = WritableDataHolds(Query.askedBy, FallbackText);
    }
    return VirtualQueryEx(GetCurrentProcess(), address, info, size);
}

TEST(MessageBoxWord, IsCapturedBeforeTheSettingsAreBuilt) {
    sim::WriteCell(sim::MessageBoxWordCell, CellAtMapping);
    sim::EntryPatch watch = sim::PatchEntry("kernel32.dll", "VirtualQuery",
                                            reinterpret_cast<const void*>(WatchingQuery));
    const sim::LoadedPlugin plugin = sim::LoadPlugin(DllPath());
    sim::UnpatchEntry(watch);
    ASSERT_NE(plugin.module, nullptr) << DllPath();

    const auto module = reinterpret_cast<std::uintptr_t>(plugin.module);
    ASSERT_TRUE(Query.asked);
    EXPECT_EQ(Query.askedBy, module);
    EXPECT_FALSE(Query.fallbackTextBuilt);
    // And the look into the module would have seen the text once it was built.
    EXPECT_TRUE(WritableDataHolds(module, FallbackText));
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
