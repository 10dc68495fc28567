// Where the plugin writes its log: below the user's Documents folder, which Windows names. The
// test bed and the preview look for the log here too.
#pragma once

inline constexpr const char* LogPathInDocuments = "\\My Games\\Skyrim\\SKSE\\tamsorrel.log";
