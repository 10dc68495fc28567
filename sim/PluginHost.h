// The script extender's side of a plugin: loads the DLL and calls its two entry points as the
// host does, with host records that describe the game.
#pragma once

#include <cstdint>
#include <string>

#include "ExtenderRecords.h"

namespace sim {

using QueryEntry = bool (*)(const ExtenderInterface*, PluginDescription*);
using LoadEntry = bool (*)(const ExtenderInterface*);

struct LoadedPlugin {
    void* module = nullptr; // null when the DLL could not be loaded
    QueryEntry query = nullptr;
    LoadEntry load = nullptr;
};

// Maps the DLL into this process (its static initialisers run now) and finds both entry points.
LoadedPlugin LoadPlugin(const std::string& dllPath);

// The host's record for the game runtime 1.9.32.0, or another runtime or the editor.
ExtenderInterface HostRecord(std::uint32_t runtimeVersion = 0x09200000, bool editor = false);

// This program's path and its folder, as the ANSI functions take them (UnixPaths.h).
std::string ProgramPath();
std::string ProgramFolder();

// Runs the plugin as in a game installed in gameFolder (made the current folder, as the game's
// folder is) for a player whose Documents folder is documentsFolder (the answer of the folder
// lookup, which this replaces). Both are Windows paths; the game folder is created if missing.
void UseFolders(const std::string& gameFolder, const std::string& documentsFolder);

// Where a player finds the plugin's files: its log in the Documents folder, its settings in the
// game's folder. Written out here apart from the plugin's own constants, so that a test which
// looks here fails when one of those changes.
inline constexpr const char* LogFolderInDocuments = "My Games\\Skyrim\\SKSE";
inline constexpr const char* LogFileName = "tamsorrel.log";
inline constexpr const char* SettingsFileInGameFolder = "Data\\SKSE\\Plugins\\tamsorrel.ini";

// Where the plugin writes its log for the given Documents folder.
std::string LogFilePath(const std::string& documentsFolder);

// Where the plugin reads its settings in the given game folder.
std::string SettingsFilePath(const std::string& gameFolder);

} // namespace sim
