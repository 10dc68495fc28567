// The folder a run of the preview works in, under the temporary folder: for each run of the
// plugin a game folder with copies of the settings file and the plugin, and the player's Documents
// folder. The plugin opens its files with Windows' ANSI functions, so the folder is handed to it
// by a path in the ANSI code page: the temporary folder's own, or its short name where it holds
// characters outside that code page. Each run takes a folder of a new name and marks it as in use
// while it lasts, and removes the folders that earlier runs left behind.
#pragma once

#include <string>

#include "FileAccess.h"

namespace preview {

struct ScratchFolder {
    std::wstring wide;     // as the preview's own wide functions take it
    std::string ansi;      // the same folder, in the ANSI code page, for the plugin
    void* inUse = nullptr; // the mark beside the folder, which Windows deletes when the run ends
};

// False, with the reason in `error`, when the folder cannot be made or has no path that the
// plugin's functions can use.
bool MakeScratchFolder(ScratchFolder& scratch, std::string& error);
// The folder goes, read-only files and all, and its mark with it.
bool RemoveScratchFolder(ScratchFolder& scratch, std::string& error);

// A folder of it in the ANSI code page (its names are ASCII), or a file there, in UTF-16.
std::wstring Wide(const std::string& ansiPath);

// The folders of one run of the plugin, in the ANSI code page as the plugin takes them: a game
// folder with the settings file and a copy of the plugin, the player's Documents folder for its
// log, and the file that takes what the plugin prints.
struct RunFolders {
    std::string game, documents, dll, printed;
};
// The run of the plugin with the settings file, and the run of one message of the pool with that
// message as the template: a copy of its own, which is a module of its own by its name.
RunFolders MainRun(const std::string& scratch);
RunFolders PoolRun(const std::string& scratch, const std::string& key);

// The run's folders with its files in place: the settings file (none for nullptr) and a copy of
// the plugin, without the read-only flag that the original may have. False, with the reason in
// `error`, when a file cannot be put there.
bool PrepareRun(const RunFolders& run, const std::string* settings, const std::wstring& dll,
                std::string& error);

} // namespace preview
