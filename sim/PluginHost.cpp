/*
 * Maps the plugin DLL, makes the record its entry points are called with, and prepares the folders
 * it runs in. UseFolders changes state of the whole process, the current folder and the answer of
 * the folder lookup, so it belongs before LoadPlugin when the plugin's static initialisers may use
 * either.
 */
#include "PluginHost.h"

#include <windows.h>

#include "UnixPaths.h"
#include "WindowsDoubles.h"

namespace sim {

LoadedPlugin LoadPlugin(const std::string& dllPath) {
    LoadedPlugin plugin;
    HMODULE module = LoadLibraryA(dllPath.c_str());
    if (!module) {
        return plugin;
    }
    plugin.module = module;
    // Through void*, as the exported addresses have no type of their own.
    plugin.query = reinterpret_cast<QueryEntry>(
        reinterpret_cast<void*>(GetProcAddress(module, "SKSEPlugin_Query")));
    plugin.load = reinterpret_cast<LoadEntry>(
        reinterpret_cast<void*>(GetProcAddress(module, "SKSEPlugin_Load")));
    return plugin;
}

ExtenderInterface HostRecord(std::uint32_t runtimeVersion, bool editor) {
    // The fields the plugin does not read hold values it must not depend on.
    return {0x01000000, runtimeVersion, 0xDEADBEEF, editor ? 1u : 0u};
}

std::string ProgramPath() {
    wchar_t program[MAX_PATH];
    // The length leaves out the closing zero, and a path cut to fit reports MAX_PATH, so the
    // string built from it stays within the array.
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    return ShortPath(std::wstring(program, length));
}

std::string ProgramFolder() {
    const std::string path = ProgramPath();
    return path.substr(0, path.find_last_of('\\'));
}

void UseFolders(const std::string& gameFolder, const std::string& documentsFolder) {
    // Creates the last folder only: its parent must exist.
    CreateDirectoryA(gameFolder.c_str(), nullptr);
    SetCurrentDirectoryA(gameFolder.c_str());
    ReplaceFolderLookup();
    // This also ends a lookup failure set earlier.
    SetDocumentsFolder(documentsFolder);
}

std::string LogFilePath(const std::string& documentsFolder) {
    return documentsFolder + "\\" + LogFolderInDocuments + "\\" + LogFileName;
}

std::string SettingsFilePath(const std::string& gameFolder) {
    return gameFolder + "\\" + SettingsFileInGameFolder;
}

} // namespace sim
