// The preview's command line and its options, in one place. It is read from Windows' wide command
// line so that a path in any language arrives whole. No path holds a quote, so every quote only
// opens or closes a quoted part: "C:\Games\Skyrim\" typed in cmd, whose backslash would escape the
// closing quote by the usual rules, is the folder, and what follows it stays an argument of its
// own.
#pragma once

#include <string>
#include <vector>

namespace preview {

// The arguments behind the program's name, in UTF-16.
std::vector<std::wstring> SplitCommandLine(const std::wstring& line);
std::vector<std::wstring> CommandLineArguments();

// What the preview is asked to do: each option may be written with -- or with Windows' /, in any
// case.
struct Options {
    std::wstring path; // the folder or file to preview
    std::wstring dll;  // --dll: the plugin to run; empty for the one beside the settings file
    bool key = false;  // --key: the player holds the override key at every refusal
    bool help = false; // --help, /?: the usage
};

// False, with the reason in `error`, for a command line that names no folder or file to run.
bool ParseOptions(const std::vector<std::wstring>& arguments, Options& options, std::string& error);

// The usage, for --help and after a mistake.
extern const char* const Usage;

} // namespace preview
