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
std::string FolderBefore;
} // namespace

std::string EnterFreshGameFolder() {
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    FolderBefore = current;
    const std::string folder = testing_files::FreshFolder();
    SetCurrentDirectoryA(folder.c_str());
    Settings = PluginSettings{};
    MessagePool.clear();
    return folder;
}

void LeaveGameFolder() {
    SetCurrentDirectoryA(FolderBefore.c_str());
}

void WriteSettingsFile(const std::string& gameFolder, const std::string& bytes) {
    testing_files::WriteFile(sim::SettingsFilePath(gameFolder), bytes);
}

std::string LoadAndLogSettings(const std::string& gameFolder) {
    testing_files::BeginStdoutCapture(testing_files::Join(gameFolder, "log.txt"));
    const bool loaded = LoadSettings();
    LogSettings();
    const std::string log = testing_files::EndStdoutCapture();
    EXPECT_TRUE(loaded) << "the load ran out of memory";
    return log;
}

StoredSettings HeldSettings() {
    return {.main = ValuesHeldBy(Settings),
            .pool = std::vector<std::string>(MessagePool.begin(), MessagePool.end())};
}

} // namespace testing_settings
