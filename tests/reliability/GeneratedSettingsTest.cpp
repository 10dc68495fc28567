// Three hundred generated settings files, from a fixed seed, one after another in one process:
// the real settings code, the refusal handler and the stubs linked into the test program, the
// jumps written into the simulated game's code. For each file the settings block must be exactly
// what the platform's reader gives, every text handed to the game must end within 599 bytes, and
// the file must stay as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Files.h"
#include "FolderTree.h"
#include "GameFolder.h"
#include "GameImage.h"
#include "PatchSites.h"
#include "PluginHost.h"
#include "ReaderView.h"
#include "RefusalSites.h"
#include "RunChecks.h"
#include "Settings.h"
#include "SettingsBlock.h"
#include "SettingsFile.h"
#include "WindowsDoubles.h"

namespace {

using namespace testing_run;
using namespace testing_settings;
using namespace testing_files;

constexpr int Files = 300;
constexpr std::uint32_t Seed = 0x7A650001;

// One file's run: the load, the settings block and a refusal at each site.
struct FileRun {
    bool loaded = false, installed = false;
    const InventoryEntry* entry = nullptr;
    sim::Resumed atA = {}, atB = {};
    std::string printed; // what the plugin wrote to the log, through its copy on standard output
    StoredSettings held; // the settings and the pool that the load left
};

FileRun RunThePlugin(const std::string& folder) {
    sim::RestoreSiteCode();
    sim::ClearCalls();
    FileRun run;
    testing_files::BeginStdoutCapture(testing_files::Join(folder, "log.txt"));
    run.loaded = LoadSettings();
    LogSettings();
    run.installed = InstallPatches(Settings.ShowMessageBox);
    run.entry = HeldItem();
    run.atA = sim::RefuseAt(sim::SiteA, run.entry);
    run.atB = sim::RefuseAt(sim::SiteB, run.entry);
    run.printed = testing_files::EndStdoutCapture();
    run.held = HeldSettings();
    return run;
}

void ExpectTheGameGoesOn(const FileRun& run) {
    EXPECT_TRUE(run.loaded);
    EXPECT_TRUE(run.installed);
    ExpectResumed(run.atA, SiteA, run.entry, WayBack::BehindTheNotice);
    ExpectResumed(run.atB, SiteB, run.entry, WayBack::BehindTheNotice);
    const sim::GameCalls& calls = sim::Calls();
    EXPECT_EQ(calls.notices.size() + calls.messageBoxes.size(), 2u);
    for (const sim::NoticeCall& call : calls.notices) {
        EXPECT_LE(TextAt(call.textAddress).size(), 599u);
    }
    for (const sim::MessageBoxCall& call : calls.messageBoxes) {
        EXPECT_LE(TextAt(call.arguments[0]).size(), 599u);
    }
}

// The plugin holds and logs what the reader read, with random choice off for an empty pool.
void ExpectWhatTheReaderRead(const FileRun& run, const StoredSettings& view) {
    const std::string detail = view.On("DetailedLog") ? std::string(HeldItemDetail) + "\n" : "";
    EXPECT_TRUE(run.printed == ExpectedSettingsLines(view) + detail + detail)
        << "printed:\n"
        << run.printed << "expected:\n"
        << ExpectedSettingsLines(view);
    StoredSettings stored = view;
    stored.main["PickRandomMessage"] =
        FlagShown(view.On("PickRandomMessage") && !view.pool.empty());
    EXPECT_EQ(run.held, stored);
}

// How many files reached each path.
struct Reached {
    int message = 0, detail = 0, messageBox = 0, pool = 0, key = 0;

    void Count(const StoredSettings& view) {
        message += view["Message"] != StoredSettings{}["Message"];
        detail += view.On("DetailedLog");
        messageBox += view.On("ShowMessageBox");
        pool += !view.pool.empty();
        key += view["QuestItemOverrideKey"] != KeyCodeShown(0);
    }
};

TEST(GeneratedSettingsFiles, LoadAsTheReaderReadsThemAndKeepTheGameRunning) {
    ByteSource source{Seed};
    Reached reached;
    sim::ReplaceKeyState(); // nothing is down: whatever key a file names, no override
    for (int n = 0; n < Files; ++n) {
        SCOPED_TRACE("file " + std::to_string(n));
        const std::string bytes = GeneratedSettingsFile(source);
        const std::string folder = EnterFreshGameFolder();
        WriteSettingsFile(folder, bytes);
        const std::string path = sim::SettingsFilePath(folder);
        const FileStamp written = BackdateAndStamp(path, static_cast<unsigned>(n));
        const FolderTree before = TakeTree(folder);

        const FileRun run = RunThePlugin(folder);
        const StoredSettings view = ReadAsThePluginDoes();
        FolderTree after = TakeTree(folder);
        after.erase("log.txt");
        LeaveGameFolder();

        ExpectTheGameGoesOn(run);
        ExpectWhatTheReaderRead(run, view);
        EXPECT_TRUE(Stamp(path) == written) << "the settings file was written";
        EXPECT_EQ(TreeChanges(before, after), "");
        reached.Count(view);
        if (testing::Test::HasFailure()) {
            break;
        }
    }
    sim::RestoreKeyState();
    sim::RestoreSiteCode();

    std::printf("[ generated] %d files: a Message read in %d, DetailedLog on in %d, message box "
                "in %d, pool entries in %d, an override key in %d\n",
                Files, reached.message, reached.detail, reached.messageBox, reached.pool,
                reached.key);
    // A corpus that never reached these paths would prove nothing about them.
    EXPECT_GT(reached.message, 0);
    EXPECT_GT(reached.detail, 0);
    EXPECT_GT(reached.messageBox, 0);
    EXPECT_GT(reached.pool, 0);
    EXPECT_GT(reached.key, 0);
}

} // namespace
