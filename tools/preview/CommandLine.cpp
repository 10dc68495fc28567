#include "CommandLine.h"

#include <windows.h>

namespace preview {
namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// The program's name: up to the closing quote when it starts with one, else up to a blank.
std::size_t SkipProgramName(const std::wstring& line) {
    std::size_t at = 0;
    if (!line.empty() && line[0] == L'"') {
        at = line.find(L'"', 1);
        at = at == std::wstring::npos ? line.size() : at + 1;
    }
    while (at < line.size() && !IsBlank(line[at])) {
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
        if (IsBlank(c) && !quoted) {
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

} // namespace preview
