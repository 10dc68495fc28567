// The runs of PluginRuns.h.
#include "PluginRuns.h"

#include <vector>

#include "CodePages.h"
#include "FileAccess.h"
#include "LogPath.h"
#include "PluginProcess.h"
#include "Settings.h"
#include "SettingsFile.h"

namespace preview {
namespace {

// The settings file of one message of the pool: that message as the template, the other keys
// at their built-in values.
std::string OneMessageSettings(const PoolEntry& entry) {
    PluginReading reading;
    reading.Message = entry.text;
    return SettingsFileOf(reading);
}

// The plugin's log, when it opened one, and what it printed; false, with the reason in `error`,
// when either is there but cannot be read.
bool ReadWhatThePluginWrote(const RunFolders& run, PluginRunResult& result, std::string& error) {
    const std::wstring log = Wide(run.documents + LogPathInDocuments);
    result.logged = Exists(log);
    if (result.logged && !ReadWhole(log, result.log)) {
        error = "cannot read the plugin's log " + Utf8(log);
        return false;
    }
    if (!ReadWhole(Wide(run.printed), result.printed)) {
        error = "cannot read what the plugin printed, in " + Utf8(Wide(run.printed));
        return false;
    }
    return true;
}

} // namespace

bool RunThePlugin(const Inputs& in, const std::string* settings, const ScratchFolder& scratch,
                  const PluginReading& reading, PluginRunResult& result, std::string& error) {
    const RunFolders run = MainRun(scratch.ansi);
    if (!PrepareRun(run, settings, in.dll, error)) {
        return false;
    }
    std::vector<std::string> poolKeys;
    for (const PoolEntry& entry :
         reading.PickRandomMessage ? reading.pool : std::vector<PoolEntry>{}) {
        const std::string settings = OneMessageSettings(entry);
        if (!PrepareRun(PoolRun(scratch.ansi, entry.key), &settings, in.dll, error)) {
            return false;
        }
        poolKeys.push_back(entry.key);
    }
    if (!RunPluginApart(scratch, in.dll, in.options.key, poolKeys, result, error)) {
        return false;
    }
    if (result.loadError) {
        error = "cannot load " + Utf8(in.dll) + ": " + SystemMessage(result.loadError);
        return false;
    }
    if (!result.entryPoints) {
        error = Utf8(in.dll) + " is no SKSE plugin: it exports no SKSEPlugin_Query and "
                               "SKSEPlugin_Load";
        return false;
    }
    result.random = result.loaded && !poolKeys.empty();
    return ReadWhatThePluginWrote(run, result, error);
}

} // namespace preview
