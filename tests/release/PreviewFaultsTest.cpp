// The preview on what goes wrong around it rather than in the settings file: a plugin that crashes
// or never returns, files that another program holds open or that are read-only, a scratch folder
// that an earlier run left behind and another run at the same time. Each ends with exit code 0 or
// with exit code 2 and one line that says why, and no run leaves its scratch folder behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "Files.h"
#include "FolderTree.h"
#include "PreviewRuns.h"
#include "SettingsFiles.h"
#include "UnixPaths.h"

namespace {

using namespace testing_files;
using namespace preview_runs;
using testing_run::FolderTree;
using testing_run::TakeTree;

// What the preview tells a mod author to do about a plugin that crashes or hangs.
const std::string Remedy =
    "install the plugin anew from the mod's archive, or name another with --dll\n";

// A game folder below `folder` with the plugin and a settings file of [Main] alone.
std::string GameWith(const std::string& folder, const std::string& pluginBytes) {
    const std::string game = Join(folder, "game"), plugins = Join(game, "Data\\SKSE\\Plugins");
    WriteAt(Join(game, "TESV.exe"), "");
    WriteAt(Join(plugins, "tamsorrel.dll"), pluginBytes);
    WriteAt(Join(plugins, "tamsorrel.ini"), release_files::SettingsFileNamed("OnlyTheMainSection"));
    return game;
}

std::string Hex(unsigned value, const char* format = "0x%08X") {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Where in its module a stand-in crashes: the first instruction of its export CrashHere. Mapped
// without its start-up, which crashes in one of them.
unsigned CrashOffset(const std::string& standIn) {
    const HMODULE module = LoadLibraryExA(standIn.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    const auto crash = reinterpret_cast<std::uintptr_t>(GetProcAddress(module, "CrashHere"));
    FreeLibrary(module);
    EXPECT_NE(crash, 0u) << "no CrashHere in " << standIn;
    return static_cast<unsigned>(crash - reinterpret_cast<std::uintptr_t>(module));
}

struct CrashCase {
    const char* name;
    const char* standIn;
    std::string during; // the call the preview names
};

void PrintTo(const CrashCase& c, std::ostream* out) {
    *out << c.name;
}

class PluginCrash : public testing::TestWithParam<CrashCase> {};

// The line names the address, the module the address lies in (the plugin by the name of its own
// file, not of the preview's copy) with the offset in it, and the call.
TEST_P(PluginCrash, EndsTheRunWithWhereItCrashed) {
    const CrashCase& c = GetParam();
    const std::string standIn = sim::ShortPath(c.standIn);
    const RunFolder folder = MakeRunFolder();
    const PreviewRun run =
        RunPreview(folder, "preview", {GameWith(folder.given, ReadFile(standIn))});
    EXPECT_EQ(run.exitCode, 2u) << run.out;
    unsigned address = 0;
    ASSERT_EQ(
        std::sscanf(run.out.c_str(), "tamsorrel-preview: the plugin crashed at 0x%8X", &address), 1)
        << run.out;
    const unsigned offset = CrashOffset(standIn);
    EXPECT_EQ((address - offset) % 0x10000, 0u) << "no module starts at " << Hex(address - offset);
    EXPECT_EQ(run.out, "tamsorrel-preview: the plugin crashed at " + Hex(address) +
                           " (tamsorrel.dll+" + Hex(offset, "0x%X") + ") during " + c.during +
                           ": the game would crash there too; " + Remedy);
}

INSTANTIATE_TEST_SUITE_P(
    StandIns, PluginCrash,
    testing::Values(CrashCase{"InItsStartUp", TAMSORREL_STAND_IN_CRASHING_LOADING,
                              "its loading by Windows"},
                    CrashCase{"InItsQuery", TAMSORREL_STAND_IN_CRASHING_QUERY, "SKSEPlugin_Query"},
                    CrashCase{"InItsLoad", TAMSORREL_STAND_IN_CRASHING_LOAD, "SKSEPlugin_Load"},
                    CrashCase{"InARefusal", TAMSORREL_STAND_IN_CRASHING_REFUSAL,
                              "the refusal at site A of \"Brass Key\" [0005B1A0]"}),
    [](const testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.name); });

// The folders and files at the top of the tree, by their paths.
std::vector<std::string> TopOf(const FolderTree& tree) {
    std::vector<std::string> top;
    for (const auto& [path, bytes] : tree) {
        const std::size_t inner = path.find('\\');
        if (inner == std::string::npos || inner + 1 == path.size()) {
            top.push_back(path);
        }
    }
    return top;
}

// A plugin that does not return within 10 s ends its run with exit code 2 and the call it hung in,
// and its scratch folder goes. Meanwhile another run in the same temporary folder runs as ever and
// leaves the hung run's folder alone.
TEST(HangingPlugin, EndsItsRunAfter10SecondsAndBlocksNoOther) {
    const RunFolder folder = MakeRunFolder();
    const std::string hanging = GameWith(Join(folder.given, "hanging"),
                                         ReadFile(sim::ShortPath(TAMSORREL_STAND_IN_HANGING_LOAD)));
    const std::string good = GameWith(Join(folder.given, "good"), ReadFile(ModDll));
    const FolderTree empty = TakeTree(folder.temp);
    const auto temp = UseTemp(folder.temp);
    const DWORD start = GetTickCount();
    const StartedPreview started = StartPreview(
        CommandLine({hanging}, preview_cases::Quoting::InQuotes), Join(folder.root, "hanging"));
    RestoreTemp(temp);
    std::vector<std::string> busy;
    const auto holdsAFolder = [&busy] {
        return std::any_of(busy.begin(), busy.end(),
                           [](const std::string& path) { return path.back() == '\\'; });
    };
    for (int wait = 0; wait < 200 && !holdsAFolder(); ++wait) {
        Sleep(50);
        busy = TopOf(TakeTree(folder.temp));
    }
    ASSERT_TRUE(holdsAFolder()) << "the hanging run made no scratch folder";

    const PreviewRun other =
        RunPreview(folder, "good", {good}, {.tempAfter = TempAfter::NotChecked});
    EXPECT_EQ(other.exitCode, 0u) << other.out;
    EXPECT_NE(other.out.find("No warnings about the settings file."), std::string::npos)
        << other.out;
    ASSERT_EQ(WaitForSingleObject(started.process, 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the other run took so long that the hanging run ended meanwhile";
    EXPECT_EQ(TopOf(TakeTree(folder.temp)), busy)
        << "the other run changed the hanging run's scratch folder, or left its own";

    const PreviewRun hung = WaitForPreview(started);
    EXPECT_GE(GetTickCount() - start, 10000u);
    EXPECT_EQ(hung.exitCode, 2u);
    EXPECT_EQ(hung.out, "tamsorrel-preview: the plugin did not return from SKSEPlugin_Load within "
                        "10 s, and the preview ended it: the game would hang there too; " +
                            Remedy);
    EXPECT_EQ(hung.err, "");
    EXPECT_EQ(TakeTree(folder.temp), empty) << "the hung run left its scratch folder behind";
}

// Files that another program holds open and lets no one read, as the test process holds them
// here, are named with that reason.
TEST(LockedFiles, AreNamedWithTheReason) {
    const std::vector<std::pair<std::string, std::string>> locked = {
        {"tamsorrel.dll", "the plugin"}, {"tamsorrel.ini", "the settings file"}};
    for (const auto& [name, what] : locked) {
        SCOPED_TRACE(name);
        const RunFolder folder = MakeRunFolder();
        const std::string game = GameWith(folder.given, ReadFile(ModDll));
        const std::string path = Join(game, "Data\\SKSE\\Plugins\\" + name);
        const HANDLE lock = CreateFileW(Wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        const PreviewRun run = RunPreview(folder, "preview", {game});
        CloseHandle(lock);
        EXPECT_EQ(run.exitCode, 2u);
        EXPECT_EQ(run.out, "tamsorrel-preview: cannot read " + what + " " + path +
                               ": it is being used by another process, which lets no other "
                               "program read it; close that program, or wait until it is done, "
                               "and run the preview again\n");
    }
}

void SetReadOnly(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        SetFileAttributesW(Wide(file).c_str(), FILE_ATTRIBUTE_READONLY);
    }
}

// A plugin and settings file protected as read-only: the run works on copies that it removes.
TEST(ReadOnlyFiles, RunAndLeaveNoScratchFolder) {
    const RunFolder folder = MakeRunFolder();
    const std::string game = GameWith(folder.given, ReadFile(ModDll));
    const std::vector<std::string> files = {Join(game, "Data\\SKSE\\Plugins\\tamsorrel.dll"),
                                            Join(game, "Data\\SKSE\\Plugins\\tamsorrel.ini")};
    SetReadOnly(files);
    const PreviewRun run = RunPreview(folder, "preview", {game});
    EXPECT_EQ(run.exitCode, 0u) << run.out;
    EXPECT_NE(run.out.find("No warnings about the settings file."), std::string::npos) << run.out;
}

// The folder that a run of the earlier version left when it could not remove a read-only copy,
// named by the process id that Wine gives the first process of a session, as it named its folder:
// the next run removes it and goes ahead.
TEST(LeftoverScratchFolder, IsRemovedByTheNextRun) {
    const RunFolder folder = MakeRunFolder();
    const std::string copy =
        Join(folder.temp, "tamsorrel-preview-32\\game\\Data\\SKSE\\Plugins\\tamsorrel.dll");
    WriteAt(copy, ReadFile(ModDll));
    SetReadOnly({copy});
    const PreviewRun run = RunPreview(folder, "preview", {GameWith(folder.given, ReadFile(ModDll))},
                                      {.tempAfter = TempAfter::Empty});
    EXPECT_EQ(run.exitCode, 0u) << run.out;
}

} // namespace
