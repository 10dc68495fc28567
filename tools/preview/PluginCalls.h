// The calls into the plugin, made in the process of their own that the preview starts for them:
// the copy of the plugin loaded into the simulated game, its query and load answered as the
// script extender does, the game's refusals of the sample items at both sites, and with random
// choice on a fresh copy for each message of the pool. A crash or a hang there ends this process
// only, and the preview tells which call it was.
#pragma once

#include <string>
#include <vector>

namespace preview {

// True when the program was started as the run of the plugin: the arguments are the run's
// argument and the handle of a watch.
bool IsPluginRun(const std::vector<std::wstring>& arguments);

// Runs the calls that the watch asks for and writes their outcome into the scratch folder; the
// process's exit code: 0, RunCrashed or RunFailed.
int RunPluginCalls(const std::vector<std::wstring>& arguments);

} // namespace preview
