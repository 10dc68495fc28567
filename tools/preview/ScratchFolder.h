// The folder a run of the preview works in, under the temporary folder: the game folder and the
// Documents folder of the simulated game, with copies of the settings file and the plugin. The
// plugin opens its files with Windows' ANSI functions, so the folder is handed to it by a path in
// the ANSI code page: the temporary folder's own, or its short name where it holds characters
// outside that code page.
#pragma once

#include <string>

namespace preview {

struct ScratchFolder {
    std::wstring wide; // as the preview's own wide functions take it
    std::string ansi;  // the same folder, in the ANSI code page, for the plugin
};

// False, with the reason in `error`, when the folder cannot be made or has no path that the
// plugin's functions can use.
bool MakeScratchFolder(ScratchFolder& scratch, std::string& error);
bool RemoveScratchFolder(const ScratchFolder& scratch, std::string& error);

// A folder of it in the ANSI code page (its names are ASCII), or a file there, in UTF-16.
std::wstring Wide(const std::string& ansiPath);

// Whole files, by UTF-16 paths; a write makes the folders on the way.
bool ReadWhole(const std::wstring& path, std::string& bytes);
bool WriteWhole(const std::wstring& path, const std::string& bytes);

// Windows' text for a system error code, in UTF-8.
std::string SystemMessage(unsigned long error);

} // namespace preview
