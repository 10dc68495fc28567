// The preview's command line, read from Windows' wide command line so that a path in any
// language arrives whole. No path holds a quote, so every quote only opens or closes a quoted
// part: "C:\Games\Skyrim\" typed in cmd, whose backslash would escape the closing quote by the
// usual rules, is the folder, and what follows it stays an argument of its own.
#pragma once

#include <string>
#include <vector>

namespace preview {

// The arguments behind the program's name, in UTF-16.
std::vector<std::wstring> SplitCommandLine(const std::wstring& line);
std::vector<std::wstring> CommandLineArguments();

} // namespace preview
