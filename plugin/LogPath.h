// Where the plugin writes its log: below the user's Documents folder, which Windows names. The
// preview looks for the log here too; the tests look where a player does (sim/PluginHost.h).
#pragma once

inline constexpr const char* LogPathInDocuments = "\\My Games\\Skyrim\\SKSE\\tamsorrel.log";
