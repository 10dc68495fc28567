// The real DLL in the plugin host with the log's faults: a Documents folder that cannot be resolved
// or is too long, a log that cannot be opened under any of its six names or whose folder cannot be
// made. The plugin starts, patches and answers refusals all the same, and writes nowhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

#include "FaultSettings.h"
#include "Files.h"
#include "FolderTree.h"
#include "GameImage.h"
#include "PluginRun.h"
#include "RefusalSites.h"
#include "RunChecks.h"
#include "SettingsBlock.h"
#include "WindowsDoubles.h"

namespace {

using namespace reliability;
using namespace testing_run;
using testing_settings::SettingsBlock;
using namespace testing_plugin;
using namespace testing_files;

enum class LogFault {
    None,
    DocumentsUnresolvable,
    PathTooLong,
    AllNamesHeldWithoutSharing,
    AllNamesAreFolders,
    LogFolderIsAFile,
};

struct LogCase {
    const char* name;
    LogFault fault;
    bool settingsFile; // Settings(false); else none, so the built-in settings
};
void PrintTo(const LogCase& c, std::ostream* out) {
    *out << c.name;
}

const char* const LogNames[] = {"", "0", "1", "2", "3", "4"};

class LogFaults : public PluginRun, public testing::WithParamInterface<LogCase> {
  protected:
    // Makes the fault before the run; returns what the log facility prints for it before the
    // plugin's first line, on standard output only.
    std::string MakeFault(LogFault fault) {
        const std::string log = sim::LogFilePath(documents);
        switch (fault) {
        case LogFault::None:
            return "";
        case LogFault::DocumentsUnresolvable:
            sim::SetFolderLookupFailure(static_cast<long>(0x80004005), 3);
            return "SHGetFolderPath 00000005 failed (result = 80004005 lasterr = 00000003)\n"
                   "assertion failed: no log folder; messages go to standard output\n";
        case LogFault::PathTooLong:
            // 240 characters leave no room for the log's relative path within 260.
            EXPECT_LT(folder.size(), 200u);
            documents = folder + "\\" + std::string(240 - folder.size() - 1, 'd');
            sim::SetDocumentsFolder(documents);
            return "log path too long: " + sim::LogFilePath(documents) + "\n";
        case LogFault::AllNamesHeldWithoutSharing:
            for (const char* digit : LogNames) {
                WriteFile(log + digit, std::string("another program's log ") + digit + "\r\n");
            }
            return "";
        case LogFault::AllNamesAreFolders:
            for (const char* digit : LogNames) {
                EXPECT_TRUE(std::filesystem::create_directories(log + digit));
            }
            return "";
        case LogFault::LogFolderIsAFile:
            WriteFile(Join(documents, "My Games\\Skyrim\\SKSE"),
                      "a file where the log's folder must be\r\n");
            return "";
        }
        return "";
    }
    // The six names held open without sharing, or none.
    std::vector<HANDLE> HoldNames(LogFault fault) {
        std::vector<HANDLE> held;
        const std::string log = sim::LogFilePath(documents);
        for (const char* digit : LogNames) {
            if (fault == LogFault::AllNamesHeldWithoutSharing) {
                held.push_back(CreateFileA((log + digit).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                           nullptr, OPEN_EXISTING, 0, nullptr));
                EXPECT_NE(held.back(), INVALID_HANDLE_VALUE);
            }
        }
        return held;
    }
};

TEST_P(LogFaults, StartAndRefusalsGoOnWithoutWritingAnywhere) {
    const LogCase& c = GetParam();
    if (c.settingsFile) {
        WriteSettings(Settings(false));
    }
    const std::string report = MakeFault(c.fault);
    const FolderTree before = TakeTree(folder);
    const std::vector<HANDLE> held = HoldNames(c.fault);

    BeginStdoutCapture(Join(folder, "stdout.txt"));
    const bool accepted = Query();
    const bool loaded = Load();
    const InventoryEntry* entry = HeldItem();
    sim::ClearCalls();
    RefuseAndExpect(SiteA, entry, WayBack::BehindTheNotice);
    RefuseAndExpect(SiteB, entry, WayBack::BehindTheNotice);
    const std::string printed = EndStdoutCapture();
    for (HANDLE file : held) {
        CloseHandle(file);
    }
    FolderTree after = TakeTree(folder);
    after.erase("stdout.txt");

    EXPECT_TRUE(accepted);
    EXPECT_TRUE(loaded);
    ASSERT_EQ(sim::Calls().notices.size(), 2u);
    EXPECT_EQ(sim::Calls().notices[0].text, Composed);
    EXPECT_EQ(sim::Calls().notices[1].text, Composed);

    const std::string lines =
        c.settingsFile ? "query\nload\n" + SettingsBlockOf(false) + "done\n\n" + Detail + Detail
                       : "query\nload\n" + SettingsBlock() + "done\n\n";
    EXPECT_EQ(printed, report + lines);
    if (c.fault == LogFault::None) {
        EXPECT_EQ(Log(), InFile(lines));
        EXPECT_EQ(TreeChanges(before, after), LogCreated("Documents"));
    } else {
        EXPECT_EQ(TreeChanges(before, after), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogFaults,
    testing::Values(
        // The control: the same run with a log, so that the tree shows what a write looks like.
        LogCase{"NoFault", LogFault::None, true},
        LogCase{"DocumentsUnresolvable", LogFault::DocumentsUnresolvable, true},
        LogCase{"PathTooLong", LogFault::PathTooLong, true},
        LogCase{"AllSixNamesHeldWithoutSharing", LogFault::AllNamesHeldWithoutSharing, true},
        LogCase{"AllSixNamesAreFolders", LogFault::AllNamesAreFolders, true},
        LogCase{"LogFolderIsAFile", LogFault::LogFolderIsAFile, true},
        // Without a settings file: the settings block of the built-in settings.
        LogCase{"DocumentsUnresolvableWithoutASettingsFile", LogFault::DocumentsUnresolvable,
                false},
        LogCase{"PathTooLongWithoutASettingsFile", LogFault::PathTooLong, false}),
    [](const testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

} // namespace
