// Files read, written and removed by UTF-16 paths through Windows' own functions, so that a
// failure leaves the system's reason in GetLastError: a file that another program holds open is
// named as such, never taken for an empty one, and a read-only file is no obstacle to removal.
#pragma once

#include <string>
#include <vector>

namespace preview {

// The entries of a folder that match the pattern (such as L"*"), without "." and "..".
struct FolderEntry {
    std::wstring path;
    unsigned long attributes;
};
std::vector<FolderEntry> ListFolder(const std::wstring& folder, const std::wstring& pattern);

// False, with the reason in GetLastError, when the file cannot be read whole. Other programs may
// go on reading and writing it meanwhile.
bool ReadWhole(const std::wstring& path, std::string& bytes);
// Its first `count` bytes, or all of a shorter file.
bool ReadHead(const std::wstring& path, std::size_t count, std::string& bytes);
// Makes the folders on the way.
bool WriteWhole(const std::wstring& path, const std::string& bytes);

// Removes the folder with everything in it, read-only files too; a folder that is not there is
// removed already. On failure it still removes what it can, and GetLastError holds the first
// reason.
bool RemoveTree(const std::wstring& folder);

// Windows' text for a system error code, in UTF-8.
std::string SystemMessage(unsigned long error);
// Why a file cannot be read, for the mod author: a file held open by another program and one the
// user may not read are named so, with what to do, in the same words on Windows and under Wine;
// otherwise the system's text.
std::string ReadProblem(unsigned long error);

} // namespace preview
