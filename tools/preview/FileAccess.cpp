/*
 * Reads, writes, lists and deletes files through Win32 calls, and puts their error codes into
 * words. Failure travels in two parts: the functions that read, write or delete return false and
 * leave the reason as the thread's last error, which SystemMessage or ReadProblem can then turn
 * into text. A caller must therefore fetch GetLastError before it makes another Windows call. Both
 * ways of reading share one open and one loop, and deleting a tree builds on the folder listing.
 */
#include "FileAccess.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>

#include <windows.h>

#include "Output.h"

namespace preview {
namespace {

// The most bytes that one call of ReadFile or WriteFile is asked for.
constexpr DWORD Chunk = 1 << 24;

// Opened to read, as an editor that keeps the file open still lets it be read.
HANDLE OpenToRead(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// Up to `limit` bytes from the start of the open file; the handle is closed.
bool ReadOpen(HANDLE file, std::size_t limit, std::string& bytes) {
    LARGE_INTEGER size{};
    bool read = GetFileSizeEx(file, &size) != 0;
    // The size of the whole file counts, not `limit`: even a read of a few bytes from the start
    // fails for a file this large.
    if (read && static_cast<unsigned long long>(size.QuadPart) >= 0x7FFFFFFF) {
        SetLastError(ERROR_FILE_TOO_LARGE);
        read = false;
    }
    // An exception must not leave here, or the handle would stay open; out of memory becomes an
    // ordinary failure with empty `bytes`.
    try {
        bytes.assign(read ? std::min(static_cast<std::size_t>(size.QuadPart), limit) : 0, '\0');
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        read = false;
    }
    std::size_t done = 0;
    while (read && done < bytes.size()) {
        DWORD got = 0;
        // A file of 40,000,000 bytes takes three calls: 16,777,216 twice, then 6,445,568.
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, Chunk));
        read = ReadFile(file, bytes.data() + done, ask, &got, nullptr) != 0;
        done += got;
        if (read && got == 0) {
            break; // the file became shorter meanwhile
        }
    }
    // Cuts the zero bytes that no read has filled; after an error midway, `bytes` keeps what came
    // before it.
    bytes.resize(done);
    // CloseHandle may change the last error, so it is kept across the call.
    const DWORD reason = GetLastError();
    CloseHandle(file);
    SetLastError(reason);
    return read;
}

} // namespace

// The result is empty both when nothing matches and when the folder cannot be opened. Entries
// carry the folder in their path, and subfolders are listed but not entered.
std::vector<FolderEntry> ListFolder(const std::wstring& folder, const std::wstring& pattern) {
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW found;
    const HANDLE listing = FindFirstFileW((folder + L"\\" + pattern).c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) {
        return entries;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            entries.push_back({folder + L"\\" + name, found.dwFileAttributes});
        }
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    return entries;
}

bool ReadWhole(const std::wstring& path, std::string& bytes) {
    const HANDLE file = OpenToRead(path);
    // The largest std::size_t as limit, so that the file's own size decides.
    return file != INVALID_HANDLE_VALUE && ReadOpen(file, static_cast<std::size_t>(-1), bytes);
}

bool ReadHead(const std::wstring& path, std::size_t count, std::string& bytes) {
    const HANDLE file = OpenToRead(path);
    return file != INVALID_HANDLE_VALUE && ReadOpen(file, count, bytes);
}

bool WriteWhole(const std::wstring& path, const std::string& bytes) {
    // A folder that could not be made shows in CreateFileW below, which then fails with its own
    // reason.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool written = true;
    for (std::size_t done = 0; written && done < bytes.size();) {
        DWORD put = 0;
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, Chunk));
        written = WriteFile(file, bytes.data() + done, ask, &put, nullptr) != 0;
        done += put;
    }
    const DWORD reason = GetLastError();
    // CloseHandle stands first so that && cannot skip it after a failed write.
    written = CloseHandle(file) != 0 && written;
    SetLastError(written ? ERROR_SUCCESS : reason);
    return written;
}

// Goes on after a failure, so that as much as possible is removed, and reports the first one. With
// a file in use in a subfolder, the file's error is kept, not the later "not empty" of the folders
// around it.
bool RemoveTree(const std::wstring& folder) {
    DWORD first = ERROR_SUCCESS;
    const auto failed = [&first](DWORD reason) {
        if (first == ERROR_SUCCESS) {
            first = reason;
        }
    };
    for (const auto& [path, attributes] : ListFolder(folder, L"*")) {
        // A read-only file cannot be deleted; a link to a folder elsewhere goes without what it
        // leads to.
        SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        const bool folderItself =
            (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
        const bool removed = !(attributes & FILE_ATTRIBUTE_DIRECTORY) ? DeleteFileW(path.c_str())
                             : folderItself                           ? RemoveTree(path)
                                            : RemoveDirectoryW(path.c_str());
        if (!removed) {
            failed(GetLastError());
        }
    }
    if (!RemoveDirectoryW(folder.c_str())) {
        const DWORD reason = GetLastError();
        // A folder that is already gone counts as removed.
        if (reason != ERROR_FILE_NOT_FOUND && reason != ERROR_PATH_NOT_FOUND) {
            failed(reason);
        }
    }
    SetLastError(first);
    return first == ERROR_SUCCESS;
}

std::string SystemMessage(unsigned long error) {
    wchar_t text[256] = L"";
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   text, 256, nullptr);
    std::wstring message = text;
    // Windows ends its messages with a full stop and a line break; without them the text fits
    // inside a longer sentence.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L'.' || message.back() == L' ')) {
        message.pop_back();
    }
    // No text, as for an unknown code or a message too long for the buffer, gives the number, such
    // as "error 1234".
    return message.empty() ? "error " + std::to_string(error) : Utf8(message);
}

std::string ReadProblem(unsigned long error) {
    switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "it is being used by another process, which lets no other program read it; close "
               "that program, or wait until it is done, and run the preview again";
    case ERROR_ACCESS_DENIED:
        return "access denied: your Windows user may not read it; allow it in the file's "
               "Properties (Security), or copy the file into a folder of your own";
    default:
        return SystemMessage(error);
    }
}

} // namespace preview
