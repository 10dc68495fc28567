#include "ScratchFolder.h"

#include <cstdint>
#include <cwchar>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <windows.h>

#include "CodePages.h"
#include "LogPath.h"
#include "Output.h"
#include "SettingsFile.h"

namespace preview {
namespace {

// Every run's folder is named so, behind it a number of the run; its mark is the same name with
// InUse behind it.
constexpr std::wstring_view NamePrefix = L"tamsorrel-preview-";
constexpr std::wstring_view InUse = L".in-use";

// How many names a run tries before it gives up: each is taken already only by a run at the same
// time or a folder left behind that could not be removed.
constexpr unsigned NameAttempts = 64;

// How long the removal of the folder is tried again, for a file that Windows or a virus scanner
// still holds for a moment after the plugin's process has ended.
constexpr unsigned RemovalAttempts = 20;
constexpr DWORD RemovalPauseMs = 50;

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
    // This call returns the size with the closing NUL, the next one the length without it, so
    // length < size means that the path fitted. If this call fails, size is 0 and the result is
    // empty.
    const DWORD size = GetShortPathNameW(folder.c_str(), nullptr, 0);
    std::wstring shortPath(size, L'\0');
    const DWORD length = GetShortPathNameW(folder.c_str(), shortPath.data(), size);
    return length > 0 && length < size ? InCodePage(shortPath.substr(0, length)) : std::string();
}

// A number that another run is unlikely to take at the same moment. The process id alone is none:
// under Wine the first process of a session always has the same one.
std::wstring RunNumber(unsigned attempt) {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    const auto ticks = static_cast<std::uint64_t>(counter.QuadPart);
    const std::uint32_t number = GetCurrentProcessId() * 2654435761u ^
                                 static_cast<std::uint32_t>(ticks) ^
                                 static_cast<std::uint32_t>(ticks >> 32) ^ attempt * 0x9E3779B9u;
    wchar_t digits[9];
    std::swprintf(digits, 9, L"%08X", static_cast<unsigned>(number));
    return digits;
}

// The folders of runs that ended without removing theirs: ended by force, or by an earlier version
// that could not remove a read-only copy. A run's mark cannot be deleted while the run holds it;
// a folder whose mark is gone, or can be deleted, is left over. What cannot be removed stays.
void RemoveLeftovers(const std::wstring& temp) {
    for (const auto& [path, attributes] : ListFolder(temp, std::wstring(NamePrefix) + L"*")) {
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            continue;
        }
        const std::wstring mark = path + std::wstring(InUse);
        if (DeleteFileW(mark.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) {
            RemoveTree(path);
        }
    }
}

// A new folder in the temporary folder with its mark beside it, the mark made first: a run that
// clears up finds no folder of this run without its mark. False, with the reason in GetLastError.
bool TakeFolder(const std::wstring& temp, ScratchFolder& scratch) {
    for (unsigned attempt = 0; attempt < NameAttempts; ++attempt) {
        const std::wstring folder = temp + L"\\" + std::wstring(NamePrefix) + RunNumber(attempt);
        // Not shared for deletion, so that no other run can take it away; deleted by Windows when
        // this run ends, however it ends.
        const HANDLE mark = CreateFileW(
            (folder + std::wstring(InUse)).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ,
            nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (mark == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) {
                continue;
            }
            return false;
        }
        if (CreateDirectoryW(folder.c_str(), nullptr)) {
            scratch = {folder, {}, mark};
            return true;
        }
        const DWORD reason = GetLastError();
        CloseHandle(mark);
        SetLastError(reason);
        if (reason != ERROR_ALREADY_EXISTS) {
            return false;
        }
    }
    return false;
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
    RemoveLeftovers(temp);
    if (!TakeFolder(temp, scratch)) {
        error = "cannot make a scratch folder in the temporary folder " + Utf8(temp) + ": " +
                SystemMessage(GetLastError());
        return false;
    }
    scratch.ansi = AnsiPath(scratch.wide);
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
        std::string ignored;
        RemoveScratchFolder(scratch, ignored);
        return false;
    }
    return true;
}

bool RemoveScratchFolder(ScratchFolder& scratch, std::string& error) {
    const std::wstring parent = scratch.wide.substr(0, scratch.wide.find_last_of(L'\\'));
    SetCurrentDirectoryW(parent.c_str());
    bool removed = RemoveTree(scratch.wide);
    for (unsigned attempt = 1; !removed && attempt < RemovalAttempts; ++attempt) {
        Sleep(RemovalPauseMs);
        removed = RemoveTree(scratch.wide);
    }
    const DWORD reason = GetLastError();
    // Even when the folder stays: without its mark, the next run removes it.
    CloseHandle(scratch.inUse);
    scratch.inUse = nullptr;
    if (!removed) {
        error =
            "cannot remove the scratch folder " + Utf8(scratch.wide) + ": " + SystemMessage(reason);
    }
    return removed;
}

std::wstring Wide(const std::string& ansiPath) {
    return FromCodePage(ansiPath);
}

RunFolders MainRun(const std::string& scratch) {
    const std::string settingsPath = SettingsFilePath;
    const std::string plugins = settingsPath.substr(0, settingsPath.rfind('\\'));
    return {scratch + "\\game", scratch + "\\Documents",
            scratch + "\\game\\" + plugins + "\\tamsorrel.dll", scratch + "\\standard output.txt"};
}

RunFolders PoolRun(const std::string& scratch, const std::string& key) {
    const std::string folder = scratch + "\\pool\\" + key;
    RunFolders run = MainRun(folder);
    run.dll = run.dll.substr(0, run.dll.rfind('\\') + 1) + "tamsorrel-" + key + ".dll";
    return run;
}

bool PrepareRun(const RunFolders& run, const std::string* settings, const std::wstring& dll,
                std::string& error) {
    std::error_code ignored;
    std::filesystem::create_directories(Wide(run.documents), ignored);
    std::filesystem::create_directories(Wide(run.dll.substr(0, run.dll.rfind('\\'))), ignored);
    const std::wstring settingsCopy = Wide(run.game + "\\" + SettingsFilePath);
    if (settings && !WriteWhole(settingsCopy, *settings)) {
        error = "cannot copy the settings file to " + Utf8(settingsCopy) + ": " +
                SystemMessage(GetLastError());
        return false;
    }
    // Windows' copy keeps the read-only flag with which a mod author may protect the original.
    const std::wstring copy = Wide(run.dll);
    if (!CopyFileW(dll.c_str(), copy.c_str(), FALSE) ||
        !SetFileAttributesW(copy.c_str(), FILE_ATTRIBUTE_NORMAL)) {
        error = "cannot copy the plugin " + Utf8(dll) + " to " + Utf8(copy) + ": " +
                SystemMessage(GetLastError());
        return false;
    }
    return true;
}

} // namespace preview
