/*
 * Turns UTF-8 or UTF-16 paths into paths for the ANSI functions. Each form of ShortPath ends in
 * the UTF-16 one, which shortens the longest leading folder that has a short path, appends the
 * remaining names unchanged and only then converts to the ANSI code page.
 */
#include "UnixPaths.h"

#include <windows.h>

namespace sim {
namespace {

std::string Ansi(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length,
                        nullptr, nullptr);
    return bytes;
}

// The folder's short path, or empty when the folder does not exist.
std::wstring ShortFolder(const std::wstring& folder) {
    // Asked without a buffer, the function counts the closing zero; the second call's length
    // leaves it out. A second answer that no longer fits counts as no folder.
    const DWORD size = GetShortPathNameW(folder.c_str(), nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::wstring shortPath(size, L'\0');
    const DWORD length = GetShortPathNameW(folder.c_str(), shortPath.data(), size);
    return length > 0 && length < size ? shortPath.substr(0, length) : std::wstring();
}

} // namespace

std::wstring Utf16(const std::string& text) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

std::string WindowsPathOf(const std::string& unixPath) {
    return ShortPath("Z:" + unixPath);
}

std::string ShortPath(const std::string& windowsPath) {
    return ShortPath(Utf16(windowsPath));
}

std::string ShortPath(std::wstring folder) {
    for (wchar_t& c : folder) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    // What does not exist yet keeps its names: it lies inside the build, whose names are ASCII.
    std::wstring rest;
    // Moves one name at a time from folder to rest. For Z:\src\new\a.dll with only Z:\src
    // existing, rest becomes \a.dll, then \new\a.dll, and the short form of Z:\src goes before it.
    // The last name is cut off before the first lookup, so it is never shortened.
    for (std::size_t end = folder.find_last_of(L'\\'); end != std::wstring::npos && end > 0;
         end = folder.find_last_of(L'\\')) {
        rest = folder.substr(end) + rest;
        folder.resize(end);
        if (const std::wstring shortFolder = ShortFolder(folder); !shortFolder.empty()) {
            return Ansi(shortFolder + rest);
        }
    }
    return Ansi(folder + rest);
}

} // namespace sim
