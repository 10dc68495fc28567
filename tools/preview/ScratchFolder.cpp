#include "ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include <windows.h>

#include "CodePages.h"
#include "LogPath.h"
#include "Output.h"

namespace preview {
namespace {

// The longest path that the plugin is given below the folder: the log of the run of a pool
// message, with the digit of the log's fallback names.
constexpr std::size_t LongestInside =
    sizeof "\\pool\\Message99\\Documents" + std::string_view(LogPathInDocuments).size();

// The path in the ANSI code page when every character has its place there, else empty.
std::string InCodePage(const std::wstring& path) {
    bool lost = false;
    const std::string bytes = ToCodePage(path, &lost);
    return lost ? std::string() : bytes;
}

// The folder's path as the plugin can use it: as it is, or its short (8.3) path.
std::string AnsiPath(const std::wstring& folder) {
    if (std::string ansi = InCodePage(folder); !ansi.empty()) {
        return ansi;
    }
    const DWORD size = GetShortPathNameW(folder.c_str(), nullptr, 0);
    std::wstring shortPath(size, L'\0');
    const DWORD length = GetShortPathNameW(folder.c_str(), shortPath.data(), size);
    return length > 0 && length < size ? InCodePage(shortPath.substr(0, length)) : std::string();
}

} // namespace

bool MakeScratchFolder(ScratchFolder& scratch, std::string& error) {
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, path);
    if (length == 0 || length > MAX_PATH) {
        error = "cannot find the temporary folder: " + SystemMessage(GetLastError());
        return false;
    }
    const std::wstring temp(path, length - 1); // without its closing backslash
    const std::wstring folder =
        temp + L"\\tamsorrel-preview-" + std::to_wstring(GetCurrentProcessId());
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored); // left by an earlier run of the same number
    if (!CreateDirectoryW(folder.c_str(), nullptr)) {
        error = "cannot make a scratch folder in the temporary folder " + Utf8(temp) + ": " +
                SystemMessage(GetLastError());
        return false;
    }
    scratch = {folder, AnsiPath(folder)};
    if (scratch.ansi.empty()) {
        error = "the temporary folder " + Utf8(temp) + " has characters outside " + CodePageName() +
                ", and no short name without them, and the plugin opens its files by names in "
                "that code page: set TMP and TEMP to a folder such as C:\\Temp";
    } else if (scratch.ansi.size() + LongestInside > MAX_PATH) {
        error = "the temporary folder " + Utf8(temp) +
                " has a path too long for the plugin's files: set TMP and TEMP to a folder such "
                "as C:\\Temp";
    }
    if (!error.empty()) {
        RemoveDirectoryW(folder.c_str());
        return false;
    }
    return true;
}

bool RemoveScratchFolder(const ScratchFolder& scratch, std::string& error) {
    const std::wstring parent = scratch.wide.substr(0, scratch.wide.find_last_of(L'\\'));
    SetCurrentDirectoryW(parent.c_str());
    std::error_code problem;
    std::filesystem::remove_all(scratch.wide, problem);
    if (problem) {
        error = "cannot remove the scratch folder " + Utf8(scratch.wide) + ": " +
                SystemMessage(static_cast<unsigned long>(problem.value()));
        return false;
    }
    return true;
}

std::wstring Wide(const std::string& ansiPath) {
    return FromCodePage(ansiPath);
}

bool ReadWhole(const std::wstring& path, std::string& bytes) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(in);
}

bool WriteWhole(const std::wstring& path, const std::string& bytes) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

std::string SystemMessage(unsigned long error) {
    wchar_t text[256] = L"";
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   text, 256, nullptr);
    std::wstring message = text;
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L'.' || message.back() == L' ')) {
        message.pop_back();
    }
    return message.empty() ? "error " + std::to_string(error) : Utf8(message);
}

} // namespace preview
