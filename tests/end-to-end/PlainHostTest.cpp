// The real plugin DLL mapped into a plain program that has no game memory (as the game's editor
// may lack the cell the plugin reads at mapping): whatever lies at the cell's address, mapping
// never crashes, and the editor gate refuses. Each case maps the DLL into a process of its own.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "Files.h"
#include "GameImage.h"
#include "PluginHost.h"
#include "UnixPaths.h"

namespace {

using namespace testing_files;

// Where the game keeps the word the plugin captures when it is mapped; only the address is taken
// from the simulated game, whose image this program does not carry.
using sim::MessageBoxWordCell;
void* const CellPage = reinterpret_cast<void*>(MessageBoxWordCell & ~std::uintptr_t{0xFFF});

std::string DllPath() {
    return sim::WindowsPathOf(TAMSORREL_DLL);
}

MEMORY_BASIC_INFORMATION CellRegion() {
    MEMORY_BASIC_INFORMATION region;
    VirtualQuery(reinterpret_cast<const void*>(MessageBoxWordCell), &region, sizeof region);
    return region;
}

struct Memory {
    const char* name;
    DWORD allocation; // 0: leave the address free
    DWORD protection;
};

void PrintTo(const Memory& memory, std::ostream* out) {
    *out << memory.name;
}

class PlainHost : public testing::TestWithParam<Memory> {};

TEST_P(PlainHost, MapsTheDllAndTheEditorGateRefuses) {
    const Memory& memory = GetParam();
    if (memory.allocation) {
        // A reservation starts at the allocation granularity below; it covers the cell's page.
        ASSERT_NE(VirtualAlloc(CellPage, 0x1000, memory.allocation, memory.protection), nullptr);
    }
    const MEMORY_BASIC_INFORMATION before = CellRegion();
    ASSERT_NE(before.Type, static_cast<DWORD>(MEM_IMAGE)) << "this program has no game image";
    ASSERT_EQ(before.State,
              static_cast<DWORD>(memory.allocation
                                     ? (memory.allocation & MEM_COMMIT ? MEM_COMMIT : MEM_RESERVE)
                                     : MEM_FREE));

    const std::string folder = FreshFolder();
    sim::UseFolders(Join(folder, "Skyrim"), Join(folder, "Documents"));
    const sim::LoadedPlugin plugin = sim::LoadPlugin(DllPath());
    ASSERT_NE(plugin.module, nullptr) << DllPath();
    EXPECT_EQ(CellRegion().Protect, before.Protect) << "the plugin never touched the page";

    const ExtenderInterface editor = sim::HostRecord(0x09200000, true);
    PluginDescription description{};
    EXPECT_FALSE(plugin.query(&editor, &description));
    EXPECT_STREQ(description.name, "tamsorrel");
}

INSTANTIATE_TEST_SUITE_P(
    CellMemory, PlainHost,
    testing::Values(Memory{"Free", 0, 0}, Memory{"Reserved", MEM_RESERVE, PAGE_READWRITE},
                    Memory{"NoAccess", MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS},
                    Memory{"Guard", MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE | PAGE_GUARD}),
    [](const testing::TestParamInfo<Memory>& info) { return std::string(info.param.name); });

} // namespace

// Without the simulated game: this program carries no game image to set up.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
