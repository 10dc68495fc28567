// The script extender's debug log: one log file per process (or none), written a line per
// message, with a copy of every message on standard output.
#pragma once

namespace IDebugLog {

// The level of every message of the plugin; 0 is kept for the log's own failure reports.
inline constexpr int PluginLevel = 3;
inline constexpr int FailureLevel = 0;

// Opens the log at relativePath inside the shell folder folderId (a CSIDL), creating the folders
// on the way. If the file is taken, the names with a digit 0 to 4 behind it are tried in turn.
// Without a usable file, messages reach standard output only.
void OpenRelative(int folderId, const char* relativePath);

// Messages of this level or lower reach the file.
void SetFileThreshold(int level);

// Formats by the rules of printf and writes the text as one line.
void Message(int level, const char* format, ...) __attribute__((format(ms_printf, 2, 3)));

} // namespace IDebugLog

// A message of the plugin, at the plugin's level.
void LogMessage(const char* format, ...) __attribute__((format(ms_printf, 1, 2)));
