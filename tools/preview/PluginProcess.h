// The plugin's run in a process of its own: the same program, which carries the simulated game,
// started with the run's argument. A plugin that crashes or does not return ends that process
// only; its copies are let go with it, so that the scratch folder can be removed as after any
// run, and the preview says at which call it happened. A plugin that hangs is ended after
// CallTimeoutMs; the whole run ends with the preview, however the preview ends.
#pragma once

#include <string>
#include <vector>

#include "RunRecord.h"
#include "ScratchFolder.h"

namespace preview {

// How long one call into the plugin may take before the run counts as hung.
inline constexpr DWORD CallTimeoutMs = 10000;

// The plugin's calls on the copies that the scratch folder holds: the run with the settings file,
// with every key held when `holdKeys`, then the run of each pool message of `poolKeys` (their
// copies in place too). `plugin` is the plugin's own file, whose name stands for its copies in
// what is said. False, with the reason in `error`, when the run cannot be started or read, or
// when the plugin crashed, did not return or ended the run.
bool RunPluginApart(const ScratchFolder& scratch, const std::wstring& plugin, bool holdKeys,
                    const std::vector<std::string>& poolKeys, RunOutcome& outcome,
                    std::string& error);

} // namespace preview
