// Every text that the plugin and its log facility write to the log, in the order in which they
// can occur, each with when it is written. The texts are formats of printf; every message of the
// plugin is one line of the log. The lines that tell why the plugin refuses to run or what went
// wrong are listed once more at the end: the README's table of log lines explains each of them.
#pragma once

namespace LogText {

// --- The log facility's own reports, before the log is open: on standard output only ---

// Windows did not name the Documents folder: the folder's code, the result, the last error.
inline constexpr const char* FolderUnresolved =
    "SHGetFolderPath %08X failed (result = %08X lasterr = %08X)";
// Right behind it: no log file is opened.
inline constexpr const char* NoLogFolder =
    "assertion failed: no log folder; messages go to standard output";
// The Documents folder and the log's path in it (the two), with room for a digit behind the
// extension, do not fit into 260 bytes: no log file is opened.
inline constexpr const char* LogPathTooLong = "log path too long: %s%s";

// --- The query ---

// Its first line, right after the log is opened.
inline constexpr const char* Query = "query";
// The script extender runs in the game's editor: the query refuses.
inline constexpr const char* InEditor = "loaded in editor, marking as incompatible";
// Another runtime than the one of the game's fixed addresses, in the host's encoding: the query
// refuses.
inline constexpr const char* UnsupportedRuntime = "unsupported runtime version %08X";
// Behind the lines of the sites' check, when a site does not hold the game's code: the query
// refuses.
inline constexpr const char* SitesChangedAtQuery =
    "skyrim binary incompatible or incompatible skse plugin loaded";

// --- The check of the sites, by the query and again by the load ---

// One line for each byte of a site that differs from the game's code: the byte's address, the
// byte found, the byte expected.
inline constexpr const char* UnexpectedByte =
    "Unexpected memory value at 0x%8I32x: 0x%x, expected: 0x%x";
// Behind a changed site's byte lines, when it jumps or calls elsewhere: where it leads, when that
// lies in no module; in a module without a file name to be had, the module's place and the
// offset in it; else the module's file name and the offset.
inline constexpr const char* LeadsOutsideAnyModule =
    "The code at 0x%08X leads to 0x%08X, outside any module";
inline constexpr const char* LeadsIntoModuleAt =
    "The code at 0x%08X leads into the module at 0x%08X+0x%X";
inline constexpr const char* LeadsIntoModule = "The code at 0x%08X leads into %s+0x%X";

// --- The load ---

// Its first line.
inline constexpr const char* Load = "load";
// Behind the lines of the sites' check, when a site changed since the query: the load refuses.
inline constexpr const char* SitesChangedAtLoad = "ERROR: incompatible SKSE plugin loaded!";
// Memory ran out while the settings were read: the load refuses before it patches anything.
inline constexpr const char* OutOfMemoryInSettings =
    "ERROR: out of memory while loading the settings";

// --- The settings, while the load reads them ---

// Random choice is on, but the pool holds no message: the plugin goes on without it.
inline constexpr const char* NoMessagesToPick =
    "ERROR: Unable to load messages! Setting PickRandomMessage = 0!";
// The settings block, written after every reading: its first line, a line for each key of the
// Main section (its name and its value, as its kind shows it), the pool's count when random
// choice is on, and its last line, 14 equals signs.
inline constexpr const char* SettingsBlockStart = "== Settings ==";
inline constexpr const char* TextSettingLine = "%s = '%s'";
inline constexpr const char* KeyCodeSettingLine = "%s = 0x%x"; // the code's 32 bits
inline constexpr const char* FlagSettingLine = "%s = %d";      // 0 or 1
inline constexpr const char* MessagesLoaded = "Random Messages Loaded: %d";
inline constexpr const char* SettingsBlockEnd = "==============";

// --- Writing the jumps, at the end of the load ---

// Windows refused a change of the code's protection at a site: the load puts back what it wrote
// and refuses.
inline constexpr const char* ProtectionRefused =
    "ERROR: memory protection refused at 0x%08I32X, nothing was patched";
// Behind it, when even that could not be done.
inline constexpr const char* CodeNotPutBack = "ERROR: the game's code could not be put back";
// The load's last line, once the jumps are written; the line feed leaves an empty line behind.
inline constexpr const char* Done = "done\n";

// --- A refusal ---

// With DetailedLog on, one line for each notice composed: the item's form id and name, the
// quest's form id, editor id and name.
inline constexpr const char* NoticeDetail = "Item: %s '%s'  Quest: %s %s '%s'";

// The lines that tell why the plugin refuses to run, or what went wrong while it started.
inline constexpr const char* RefusalsAndErrors[] = {
    InEditor,         UnsupportedRuntime,    SitesChangedAtQuery,
    UnexpectedByte,   LeadsOutsideAnyModule, LeadsIntoModuleAt,
    LeadsIntoModule,  SitesChangedAtLoad,    OutOfMemoryInSettings,
    NoMessagesToPick, ProtectionRefused,     CodeNotPutBack,
};

} // namespace LogText
