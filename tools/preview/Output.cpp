/*
 * Prints formatted UTF-8 text to standard output, for messages and complaints alike. Print and
 * Complain build the whole string with Format and hand it to Write, which picks the console or
 * stream route on each call. The console helpers decide whether the window must be held open and
 * wait there.
 */
#include "Output.h"

#include <cstdarg>
#include <cstdio>

#include <windows.h>

#include "CodePages.h"

namespace preview {
namespace {

bool IsConsole(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

void Write(const std::string& text) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    if (IsConsole(STD_OUTPUT_HANDLE)) {
        const std::wstring wide = FromUtf8(text);
        WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
}

// The first pass only measures and uses up args, so the second pass needs its own copy. A format
// that fails gives an empty string.
std::string Format(const char* format, va_list args) {
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

} // namespace

void Print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Write(Format(format, args));
    va_end(args);
}

void Complain(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Write("tamsorrel-preview: " + Format(format, args) + "\n");
    va_end(args);
}

void FlushOutput() {
    std::fflush(stdout);
}

bool OwnsItsConsole() {
    DWORD processes[2];
    // Two slots are enough: a result of 1 means that no other process, such as a shell, shares the
    // console.
    return GetConsoleProcessList(processes, 2) == 1 && IsConsole(STD_INPUT_HANDLE) &&
           IsConsole(STD_OUTPUT_HANDLE);
}

void WaitForEnter() {
    Print("\nPress Enter to close this window.\n");
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    char c = 0;
    DWORD read = 0;
    while (ReadFile(in, &c, 1, &read, nullptr) && read == 1 && c != '\n') {
    }
}

} // namespace preview
