// Where the settings file and the plugin are, from the one path a mod author gives: the game's
// folder, its Data folder, a mod folder of a mod manager (one that holds SKSE\Plugins), the
// Plugins folder, or the settings file itself. And whether a file is a DLL the preview can load.
#pragma once

#include <string>

namespace preview {

struct Place {
    std::string folder;       // the folder given, or empty when a file was given
    const char* kind;         // what the folder is, e.g. "a game folder"
    std::string settingsFile; // full path; there may be no file there
    std::string pluginFolder; // where the plugin is looked for when no --dll names it
};

// The full path of a file or folder, in Windows' form.
std::string FullPath(const std::string& path);

// False, with the reason in `error`, when the path leads to no settings file.
bool FindPlace(const std::string& path, Place& place, std::string& error);

// Why the file is no 32-bit Windows DLL, or empty when it is one.
std::string DllProblem(const std::string& path);

} // namespace preview
