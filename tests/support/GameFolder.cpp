/*
 * Prepares and undoes the state that a settings test shares with the plugin's code: the process's
 * current folder and the global Settings and MessagePool. EnterFreshGameFolder has to come first,
 * as it stores the one folder to which LeaveGameFolder returns.
 */
#include "GameFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "Files.h"
#include "HeldValues.h"
#include "PluginHost.h"
#include "Settings.h"
#include "SettingsFile.h"

namespace testing_settings {

namespace {
// In UTF-16: the folder that the test began in may hold letters outside the ANSI code page.
std::wstring FolderBefore;
} // namespace

std::string EnterFreshGameFolder() {
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    FolderBefore = current;
    const std::string folder = testing_files::FreshFolder();
    SetCurrentDirectoryA(folder.c_str());
    // These globals outlive a test; without the reset, one test's values and messages would reach
    // the next.
    Settings = PluginSettings{};
    MessagePool.clear();
    return folder;
}

void LeaveGameFolder() {
    SetCurrentDirectoryW(FolderBefore.c_str());
}

void WriteSettingsFile(const std::string& gameFolder, const std::string& bytes) {
    testing_files::WriteFile(sim::SettingsFilePath(gameFolder), bytes);
}

std::string LoadAndLogSettings(const std::string& gameFolder) {
    testing_files::BeginStdoutCapture(testing_files::Join(gameFolder, "log.txt"));
    const bool loaded = LoadSettings();
    LogSettings();
    const std::string log = testing_files::EndStdoutCapture();
    // Checked only after the capture has ended, so that a failure's text goes to the real standard
    // output and not into the log.
    EXPECT_TRUE(loaded) << "the load ran out of memory";
    return log;
}

StoredSettings HeldSettings() {
    return {.main = ValuesHeldBy(Settings),
            .pool = std::vector<std::string>(MessagePool.begin(), MessagePool.end())};
}

} // namespace testing_settings
