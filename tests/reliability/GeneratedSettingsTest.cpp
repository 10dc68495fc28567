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

TEST(GeneratedSettingsFiles, LoadAsTheReaderReadsThemAndKeepTheGameRunning) {
    ByteSource source{Seed};
    int withMessage = 0, withDetail = 0, withMessageBox = 0, withPool = 0, withKey = 0;
    sim::ReplaceKeyState(); // nothing is down: whatever key a file names, no override
    for (int n = 0; n < Files; ++n) {
        SCOPED_TRACE("file " + std::to_string(n));
        const std::string bytes = GeneratedSettingsFile(source);
        const std::string folder = EnterFreshGameFolder();
        WriteSettingsFile(folder, bytes);
        const std::string path = sim::SettingsFilePath(folder);
        const FileStamp written = BackdateAndStamp(path, static_cast<unsigned>(n));
        const FolderTree before = TakeTree(folder);
        sim::RestoreSiteCode();
        sim::ClearCalls();

        testing_files::BeginStdoutCapture(testing_files::Join(folder, "log.txt"));
        LoadSettings();
        LogSettings();
        const bool installed = InstallPatches(Settings.ShowMessageBox);
        const InventoryEntry* entry = HeldItem();
        const sim::Resumed atA = sim::RefuseAt(sim::SiteA, entry);
        const sim::Resumed atB = sim::RefuseAt(sim::SiteB, entry);
        const std::string printed = testing_files::EndStdoutCapture();

        const ReaderView view = ReadAsThePluginDoes();
        FolderTree after = TakeTree(folder);
        after.erase("log.txt");
        LeaveGameFolder();

        EXPECT_TRUE(installed);
        EXPECT_EQ(atA.at, sim::SiteABehindNotice);
        EXPECT_EQ(atB.at, sim::SiteBBehindNotice);
        EXPECT_EQ(atB.esp, atB.espAtSite);
        const sim::GameCalls& calls = sim::Calls();
        EXPECT_EQ(calls.notices.size() + calls.messageBoxes.size(), 2u);
        for (const sim::NoticeCall& call : calls.notices) {
            EXPECT_LE(TextAt(call.textAddress).size(), 599u);
        }
        for (const sim::MessageBoxCall& call : calls.messageBoxes) {
            EXPECT_LE(TextAt(call.arguments[0]).size(), 599u);
        }
        const std::string detail = view.detailedLog ? std::string(HeldItemDetail) + "\n" : "";
        EXPECT_TRUE(printed == ExpectedSettingsLines(view) + detail + detail)
            << "printed:\n"
            << printed << "expected:\n"
            << ExpectedSettingsLines(view);
        EXPECT_TRUE(Settings.Message == view.message);
        EXPECT_TRUE(PoolEntries() == view.pool || (!view.pickRandomMessage && MessagePool.empty()));
        EXPECT_TRUE(Stamp(path) == written) << "the settings file was written";
        EXPECT_EQ(TreeChanges(before, after), "");

        withMessage += view.message != BuiltInMessage;
        withDetail += view.detailedLog;
        withMessageBox += view.showMessageBox;
        withPool += !view.pool.empty();
        withKey += view.overrideKey != 0;
        if (testing::Test::HasFailure()) {
            break;
        }
    }
    sim::RestoreKeyState();
    sim::RestoreSiteCode();

    std::printf("[ generated] %d files: a Message read in %d, DetailedLog on in %d, message box "
                "in %d, pool entries in %d, an override key in %d\n",
                Files, withMessage, withDetail, withMessageBox, withPool, withKey);
    // A corpus that never reached these paths would prove nothing about them.
    EXPECT_GT(withMessage, 0);
    EXPECT_GT(withDetail, 0);
    EXPECT_GT(withMessageBox, 0);
    EXPECT_GT(withPool, 0);
    EXPECT_GT(withKey, 0);
}

} // namespace
