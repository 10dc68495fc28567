// The runs of the plugin for a settings file: the run with the file and, with random choice on,
// one for each message of the pool with that message as the template, each with its files in a
// folder of the scratch folder, all run apart (PluginProcess.h); then what they gave and what the
// plugin wrote.
#pragma once

#include <string>

#include "Inputs.h"
#include "PluginReading.h"
#include "RunRecord.h"
#include "ScratchFolder.h"

namespace preview {

// What the runs gave: what the plugin's calls gave, its log (or, when it opened none, what it
// printed), and whether each message of the pool was filled in.
struct PluginRunResult : RunOutcome {
    bool logged = false;
    std::string log, printed;
    bool random = false;
};

// False, with the reason in `error`, when a step of the preview's own work fails, or the plugin
// cannot be loaded, crashes or does not return. `settings` is the file that the plugin reads in
// this run (none: no settings file), `reading` what it reads from it.
bool RunThePlugin(const Inputs& in, const std::string* settings, const ScratchFolder& scratch,
                  const PluginReading& reading, PluginRunResult& result, std::string& error);

} // namespace preview
