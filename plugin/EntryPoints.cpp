// The two functions through which the script extender drives the plugin: the query, which
// decides whether the plugin runs in this process, and the load, which configures the plugin and
// patches the game's code.
#include <shlobj.h>

#include "DebugLog.h"
#include "ExtenderRecords.h"
#include "GameAddresses.h"
#include "LogPath.h"
#include "LogTexts.h"
#include "PatchSites.h"
#include "Settings.h"
#include "SettingsFile.h"

namespace {
constexpr const char* PluginName = "tamsorrel";
constexpr std::uint32_t PluginVersion = 1;
constexpr int LogFileThreshold = 5;
} // namespace

extern "C" bool SKSEPlugin_Query(const ExtenderInterface* skse, PluginDescription* info) {
    IDebugLog::OpenRelative(CSIDL_PERSONAL, LogPathInDocuments);
    IDebugLog::SetFileThreshold(LogFileThreshold);
    LogMessage(LogText::Query);

    // Filled before any test, so the host has a complete description also of a refusal.
    info->infoVersion = PluginDescriptionLayoutVersion;
    info->name = PluginName;
    info->version = PluginVersion;

    if (skse->isEditor) {
        LogMessage(LogText::InEditor);
        return false;
    }
    if (skse->runtimeVersion != GameRuntimeVersion) {
        LogMessage(LogText::UnsupportedRuntime, skse->runtimeVersion);
        return false;
    }
    if (!VerifyPatchSites()) {
        LogMessage(LogText::SitesChangedAtQuery);
        return false;
    }
    return true;
}

extern "C" bool SKSEPlugin_Load(const ExtenderInterface*) {
    LogMessage(LogText::Load);
    // Another plugin may have changed the sites since the query.
    if (!VerifyPatchSites()) {
        LogMessage(LogText::SitesChangedAtLoad);
        return false;
    }
    if (!LoadSettings()) {
        // Out of memory while reading the settings: nothing is patched, so nothing reads them.
        LogMessage(LogText::OutOfMemoryInSettings);
        return false;
    }
    LogSettings();
    // The settings are complete before the first jump is written.
    if (!InstallPatches(Settings.ShowMessageBox)) {
        return false;
    }
    LogMessage(LogText::Done);
    return true;
}
