// Where the settings file and the plugin are, from the one path a mod author gives: the game's
// folder, its Data folder, a mod folder of a mod manager (one that holds SKSE\Plugins), the
// Plugins folder, or the settings file itself. Whether files lie where the game never reads them,
// and whether a file is a DLL the preview can load. Paths in UTF-16, as Windows' wide functions
// take them; what is said about them in UTF-8.
#pragma once

#include <string>
#include <vector>

namespace preview {

struct Place {
    std::wstring folder;       // the folder given, or empty when a file was given
    const char* kind;          // what the folder is, e.g. "a game folder"
    std::wstring settingsFile; // full path; there may be no file there
    std::wstring pluginFolder; // where the plugin is looked for when no --dll names it
    bool tooDeep = false;      // a mod folder whose files lie in Data\SKSE\Plugins
};

// The full path of a file or folder, in Windows' form, without a closing backslash.
std::wstring FullPath(const std::wstring& path);

bool IsFolder(const std::wstring& path);
bool Exists(const std::wstring& path);

// False, with the reason in `error`, when the path leads to no settings file.
bool FindPlace(const std::wstring& path, Place& place, std::string& error);

// Warnings about where the files lie: a settings file of another name (or with Windows' hidden
// .txt), settings files on the way to the Plugins folder, a mod folder one level too deep.
std::vector<std::string> CheckPlace(const Place& place, bool hasSettings);

// Why the file is no 32-bit Windows DLL, or empty when it is one.
std::string DllProblem(const std::wstring& path);

} // namespace preview
