#include "Places.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include <windows.h>

#include "SettingsFile.h"

namespace preview {
namespace {

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The settings file's path below the game folder, and its name alone.
const std::string GameRelative = SettingsFilePath;
const std::string FileName = GameRelative.substr(GameRelative.rfind('\\') + 1);

std::string Parent(const std::string& path) {
    return path.substr(0, path.find_last_of("\\/"));
}

} // namespace

std::string FullPath(const std::string& path) {
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    std::string result = length > 0 && length < sizeof full ? std::string(full, length) : path;
    while (result.size() > 3 && (result.back() == '\\' || result.back() == '/')) {
        result.pop_back();
    }
    return result;
}

bool FindPlace(const std::string& path, Place& place, std::string& error) {
    const std::string full = FullPath(path);
    const DWORD attributes = GetFileAttributesA(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        error = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ||
                        code == ERROR_INVALID_NAME
                    ? "there is no file or folder " + full
                    : "cannot read " + full;
        return false;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        place = {"", "a settings file", full, Parent(full)};
        return true;
    }
    WIN32_FIND_DATAA found;
    const HANDLE listing = FindFirstFileA((full + "\\*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) {
        error = "cannot read the folder " + full;
        return false;
    }
    FindClose(listing);

    const std::string plugins = Parent(GameRelative);                        // Data\SKSE\Plugins
    const std::string dataRelative = plugins.substr(plugins.find('\\') + 1); // SKSE\Plugins
    const std::string data = plugins.substr(0, plugins.find('\\'));          // Data
    if (IsFolder(full + "\\" + plugins) || IsFolder(full + "\\" + data)) {
        place = {full, "a game folder", full + "\\" + GameRelative, full + "\\" + plugins};
    } else if (IsFolder(full + "\\" + dataRelative)) {
        place = {full, "a Data folder or a mod folder",
                 full + "\\" + dataRelative + "\\" + FileName, full + "\\" + dataRelative};
    } else if (Exists(full + "\\" + FileName) || Exists(full + "\\" + FileName + ".txt") ||
               Exists(full + "\\tamsorrel.dll")) {
        place = {full, "the plugin's folder", full + "\\" + FileName, full};
    } else {
        error = full + " is no game folder, Data folder or mod folder: it holds no " + plugins +
                ", no " + dataRelative + " and no " + FileName;
        return false;
    }
    return true;
}

std::string DllProblem(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[4096] = {};
    in.read(head, sizeof head);
    const std::size_t size = static_cast<std::size_t>(in.gcount());
    std::uint32_t header = 0;
    if (size >= 0x40) {
        std::memcpy(&header, head + 0x3C, 4);
    }
    if (size < 0x40 || std::memcmp(head, "MZ", 2) != 0 || header > size - 24 ||
        std::memcmp(head + header, "PE\0\0", 4) != 0) {
        return "is no DLL: it is no Windows program file at all";
    }
    std::uint16_t machine = 0, characteristics = 0;
    std::memcpy(&machine, head + header + 4, 2);
    std::memcpy(&characteristics, head + header + 22, 2);
    if (machine == IMAGE_FILE_MACHINE_AMD64) {
        return "is a 64-bit DLL: tamsorrel is a 32-bit DLL, for the 32-bit Skyrim";
    }
    if (machine != IMAGE_FILE_MACHINE_I386) {
        return "is no DLL for 32-bit Windows on x86";
    }
    if (!(characteristics & IMAGE_FILE_DLL)) {
        return "is a program, not a DLL";
    }
    return {};
}

} // namespace preview
