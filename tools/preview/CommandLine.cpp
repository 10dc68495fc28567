#include "CommandLine.h"

#include <windows.h>

#include "CodePages.h"

namespace preview {
namespace {

// Arguments are parted by spaces and tabs.
bool PartsArguments(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// The program's name: up to the closing quote when it starts with one, else up to a blank.
std::size_t SkipProgramName(const std::wstring& line) {
    std::size_t at = 0;
    if (!line.empty() && line[0] == L'"') {
        at = line.find(L'"', 1);
        at = at == std::wstring::npos ? line.size() : at + 1;
    }
    while (at < line.size() && !PartsArguments(line[at])) {
        ++at;
    }
    return at;
}

} // namespace

// Backslashes before a quote are halved, as the usual rules halve an even number of them, and the
// quote always opens or closes. An odd one before a closing quote is the path's own and stays, so
// "C:\Games\Skyrim\" and "C:\Games\Skyrim\\" (as programs quote a path that ends in a backslash)
// are the same folder; before an opening quote, it only escaped the quote and goes.
std::vector<std::wstring> SplitCommandLine(const std::wstring& line) {
    std::vector<std::wstring> arguments;
    std::wstring argument;
    bool inArgument = false, quoted = false;
    for (std::size_t at = SkipProgramName(line); at < line.size(); ++at) {
        const wchar_t c = line[at];
        if (PartsArguments(c) && !quoted) {
            if (inArgument) {
                arguments.push_back(argument);
            }
            argument.clear();
            inArgument = false;
            continue;
        }
        inArgument = true;
        if (c == L'\\') {
            std::size_t end = line.find_first_not_of(L'\\', at);
            end = end == std::wstring::npos ? line.size() : end;
            const std::size_t count = end - at;
            const bool beforeQuote = end < line.size() && line[end] == L'"';
            argument.append(!beforeQuote ? count : quoted ? (count + 1) / 2 : count / 2, L'\\');
            at = end - 1;
        } else if (c == L'"') {
            quoted = !quoted;
        } else {
            argument += c;
        }
    }
    if (inArgument) {
        arguments.push_back(argument);
    }
    return arguments;
}

std::vector<std::wstring> CommandLineArguments() {
    return SplitCommandLine(GetCommandLineW());
}

const char* const Usage =
    "usage: tamsorrel-preview <folder or file> [--key] [--dll <tamsorrel.dll>]\n"
    "Shows what the tamsorrel plugin does with a settings file, before you start the game.\n"
    "  <folder or file>    the game's folder, its Data folder, a mod folder of a mod manager\n"
    "                      (one that holds SKSE\\Plugins), or the settings file tamsorrel.ini\n"
    "                      itself; in quotes when it holds blanks, or dropped onto\n"
    "                      tamsorrel-preview.exe\n"
    "  --key, /key         the player holds the override key at every refusal\n"
    "  --dll, /dll <file>  the plugin to run (default: tamsorrel.dll beside the settings file)\n"
    "  --help, /?          this text\n";

namespace {

// The option's two spellings, "--key" and Windows' "/key", in any case.
bool IsOption(const std::wstring& argument, const wchar_t* name) {
    return _wcsicmp(argument.c_str(), (std::wstring(L"--") + name).c_str()) == 0 ||
           _wcsicmp(argument.c_str(), (std::wstring(L"/") + name).c_str()) == 0;
}

// "-x" or "/x" with no further separator: an option, where a path would have one.
bool LooksLikeAnOption(const std::wstring& argument) {
    return argument.rfind(L"-", 0) == 0 ||
           (argument.rfind(L"/", 0) == 0 &&
            argument.find_first_of(L"/\\", 1) == std::wstring::npos);
}

} // namespace

bool ParseOptions(const std::vector<std::wstring>& arguments, Options& options,
                  std::string& error) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        if (IsOption(argument, L"help") || argument == L"-h" || argument == L"/?") {
            options.help = true;
        } else if (IsOption(argument, L"key")) {
            options.key = true;
        } else if (IsOption(argument, L"dll")) {
            if (i + 1 == arguments.size()) {
                error = Utf8(argument) + " needs the plugin's file after it";
                return false;
            }
            options.dll = arguments[++i];
        } else if (LooksLikeAnOption(argument)) {
            error = "unknown option " + Utf8(argument);
            return false;
        } else if (!options.path.empty()) {
            error =
                "one folder or file at a time: " + Utf8(options.path) + " and " + Utf8(argument);
            return false;
        } else {
            options.path = argument;
        }
    }
    if (options.path.empty() && !options.help) {
        error = "name the game's folder, a mod folder or the settings file, or drop one onto "
                "tamsorrel-preview.exe";
        return false;
    }
    return true;
}

} // namespace preview
