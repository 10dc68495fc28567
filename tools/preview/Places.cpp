/*
 * Works out from one path where the settings file and the plugin folder lie, and which files there
 * would go unread. FindPlace makes the path full, sends a file to FileGiven and tests a folder
 * against the known layouts in a fixed order, filling a Place or an error. CheckPlace then takes
 * that Place and collects warnings about file names and misplaced copies. DllProblem stands apart
 * and judges a program file by its headers; FileGiven uses it to word its refusal. The relative
 * paths are all cut from the one settings path.
 */
#include "Places.h"

#include <cstdint>
#include <cstring>

#include <windows.h>

#include "FileAccess.h"
#include "Output.h"
#include "SettingsFile.h"
#include "Shortcut.h"

namespace preview {
namespace {

std::wstring Widened(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// The settings file's path below the game folder, its folders and its name alone.
const std::wstring GameRelative = Widened(SettingsFilePath); // Data\SKSE\...\.ini
// This and the constants below are cut from those above them. Globals of one file are initialized
// in the order they are written, so moving one above its source would cut an empty string.
const std::wstring FileName = GameRelative.substr(GameRelative.rfind('\\') + 1); // tamsorrel.ini
const std::wstring Plugins = GameRelative.substr(0, GameRelative.rfind('\\')); // Data\SKSE\Plugins
const std::wstring DataRelative = Plugins.substr(Plugins.find('\\') + 1);      // SKSE\Plugins
const std::wstring Data = Plugins.substr(0, Plugins.find('\\'));               // Data
const std::wstring PluginName = L"tamsorrel.dll";

// A path without a separator comes back whole, since the search then gives npos: the parent of
// "C:" is "C:" again.
std::wstring Parent(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L"\\/"));
}

// Without a separator, npos + 1 wraps to 0 and the whole path is the name.
std::wstring NameOf(const std::wstring& path) {
    return path.substr(path.find_last_of(L"\\/") + 1);
}

bool SameFileName(const std::wstring& a, const std::wstring& b) {
    return _wcsicmp(a.c_str(), b.c_str()) == 0;
}

// Empty for a file that cannot be read: the reading of the whole file names the reason.
std::string FirstBytes(const std::wstring& path, std::size_t count) {
    std::string head;
    ReadHead(path, count, head);
    return head;
}

// A game folder holds the game's program or, in its Data folder, the game's master file.
bool IsGameFolder(const std::wstring& folder) {
    return Exists(folder + L"\\TESV.exe") || Exists(folder + L"\\" + Data + L"\\Skyrim.esm");
}

// The name alone is enough, so a Data folder without the game's master file counts too.
bool IsDataFolder(const std::wstring& folder) {
    return SameFileName(NameOf(folder), Data) || Exists(folder + L"\\Skyrim.esm");
}

Place InFolder(const std::wstring& folder, const char* kind, const std::wstring& plugins) {
    return {folder, kind, folder + L"\\" + plugins + L"\\" + FileName, folder + L"\\" + plugins};
}

// What to name instead of a shortcut that leads to the target: the folder or settings file itself,
// and for a program, such as the game's, the folder that holds it.
std::wstring InsteadOfShortcut(const std::wstring& target) {
    // The length is tested first, because stepping back four characters in a shorter target would
    // point before its start.
    const bool settingsFile =
        target.size() >= 4 && _wcsicmp(target.c_str() + target.size() - 4, L".ini") == 0;
    // The condition is the whole "folder or settings file" test. A target C:\Games\Skyrim\TESV.exe
    // is neither, so C:\Games\Skyrim is named.
    return IsFolder(target) || settingsFile ? target : Parent(target);
}

// The settings file given itself; a program file (the plugin, most likely) and a shortcut are no
// settings file.
bool FileGiven(const std::wstring& full, Place& place, std::string& error) {
    if (std::wstring target; IsShortcut(full, target)) {
        error = Utf8(full) + " is a shortcut" +
                (target.empty()
                     ? ", which the preview does not follow: name the folder that it "
                       "leads to instead (its Properties show it as the Target)"
                     : " (to " + Utf8(target) + "), which the preview does not follow: name " +
                           Utf8(InsteadOfShortcut(target)) + " instead");
        return false;
    }
    // Two bytes are enough here: program files begin with "MZ". DllProblem then reads further,
    // only to word the message.
    if (FirstBytes(full, 2) == "MZ") {
        error = Utf8(full) + " is a program file (" +
                (DllProblem(full).empty() ? "a DLL" : "no DLL") +
                "), not the settings file: name the settings file, " +
                Utf8(Parent(full) + L"\\" + FileName) + ", or the folder that holds it";
        return false;
    }
    // The folder stays empty, which makes FoldersOnTheWay return nothing: with a file given, no
    // folders above it are searched for stray copies.
    place = {L"", "a settings file", full, Parent(full)};
    return true;
}

// The folders between the one given and the Plugins folder, the given one first.
std::vector<std::wstring> FoldersOnTheWay(const Place& place) {
    std::vector<std::wstring> folders;
    if (place.folder.empty()) {
        return folders;
    }
    // Each parent goes in at the front, until the path is no longer than the given folder's. For
    // C:\Skyrim with its plugins in Data\SKSE\Plugins this gives C:\Skyrim, C:\Skyrim\Data and
    // C:\Skyrim\Data\SKSE. The Plugins folder itself is left out, as its settings file is the
    // right one. When both folders are the same, the list is empty.
    for (std::wstring folder = place.pluginFolder; folder.size() > place.folder.size();) {
        folder = Parent(folder);
        folders.insert(folders.begin(), folder);
    }
    return folders;
}

// A settings file of another name: the plugin reads only tamsorrel.ini, and Windows hides the
// extension of a tamsorrel.ini.txt.
std::vector<std::string> CheckFileName(const Place& place, bool hasSettings) {
    const std::string wanted = Utf8(FileName);
    const std::wstring name = NameOf(place.settingsFile);
    const bool hidden = Exists(place.pluginFolder + L"\\" + FileName + L".txt");
    std::vector<std::string> warnings;
    // The name can differ only when a file was given, since the folder layouts build the path with
    // the right name. The branches exclude one another, so at most one warning comes from here.
    if (hasSettings && !SameFileName(name, FileName)) {
        warnings.push_back(
            "the plugin reads only a file named " + wanted + ", never " + Utf8(name) +
            (SameFileName(name, FileName + L".txt") ? " (Windows hides its .txt)" : "") +
            ": rename it; what follows shows it as if it were named so");
    } else if (!hasSettings && hidden) {
        warnings.push_back("there is no " + wanted + ", but a " + wanted +
                           ".txt, which Windows shows as " + wanted +
                           " when it hides extensions: the plugin never reads it; rename it to " +
                           wanted);
    } else if (hidden) {
        warnings.push_back("beside " + wanted + " lies a " + wanted +
                           ".txt, which the plugin never reads");
    }
    return warnings;
}

} // namespace

std::wstring FullPath(const std::wstring& path) {
    // With no buffer, the call returns the size needed including the closing null; the second call
    // returns the length without it. So a length below the size means success, and otherwise the
    // path is kept as it was given.
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    full = length > 0 && length < size ? full.substr(0, length) : path;
    // Three characters are kept so that a drive's root, such as C:\, does not become C:, which
    // means the current folder on that drive.
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) {
        full.pop_back();
    }
    return full;
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool FindPlace(const std::wstring& path, Place& place, std::string& error) {
    const std::wstring full = FullPath(path);
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // The code is fetched at once, before another Windows call can replace it.
        const DWORD code = GetLastError();
        error = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ||
                        code == ERROR_INVALID_NAME
                    ? "there is no file or folder " + Utf8(full)
                    : "cannot read " + Utf8(full) + ": " + ReadProblem(code);
        return false;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return FileGiven(full, place, error);
    }
    WIN32_FIND_DATAW found;
    // The entry found is not used. Opening the listing shows whether the folder can be read at
    // all; otherwise the tests below would find nothing in it and blame its layout.
    const HANDLE listing = FindFirstFileW((full + L"\\*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) {
        error = "cannot read the folder " + Utf8(full) + ": " + ReadProblem(GetLastError());
        return false;
    }
    FindClose(listing);

    // The order matters. A game folder can also hold Data\SKSE\Plugins, so it must be recognized
    // before the test that takes this layout for a mod folder packed too deep.
    if (IsGameFolder(full)) {
        place = InFolder(full, "a game folder", Plugins);
    } else if (IsFolder(full + L"\\" + DataRelative)) {
        place = InFolder(full, "a Data folder or a mod folder", DataRelative);
    } else if (IsFolder(full + L"\\" + Plugins)) {
        place = InFolder(full, "a mod folder", Plugins);
        place.tooDeep = true;
    } else if (IsDataFolder(full)) {
        // Reached only when there is no SKSE\Plugins below the folder. The place is still
        // accepted, with a settings path at which nothing lies yet.
        place = InFolder(full, "a Data folder", DataRelative);
    } else if (Exists(full + L"\\" + FileName) || Exists(full + L"\\" + FileName + L".txt") ||
               Exists(full + L"\\" + PluginName)) {
        // Both folders are the same here, so there is nothing on the way for CheckPlace to search.
        place = {full, "the plugin's folder", full + L"\\" + FileName, full};
    } else {
        error = Utf8(full) + " is no game folder, Data folder or mod folder: it holds no " +
                Utf8(Plugins) + ", no " + Utf8(DataRelative) + " and no " + Utf8(FileName);
        return false;
    }
    return true;
}

std::vector<std::string> CheckPlace(const Place& place, bool hasSettings) {
    std::vector<std::string> warnings = CheckFileName(place, hasSettings);
    if (place.tooDeep) {
        // Only the first part of SKSE\Plugins, the folder that has to be moved. The path the game
        // would look for comes out as Data\Data\SKSE\Plugins\tamsorrel.ini.
        const std::wstring skse = DataRelative.substr(0, DataRelative.find('\\'));
        warnings.push_back("this mod folder holds " + Utf8(Plugins) +
                           ", one level too deep: a mod manager puts what a mod folder holds into "
                           "the game's " +
                           Utf8(Data) + " folder, so the game would look for " +
                           Utf8(Data + L"\\" + GameRelative) + " and never read it; move the " +
                           Utf8(skse) + " folder out of " + Utf8(Data) + ", so that the file is " +
                           Utf8(place.folder + L"\\" + DataRelative + L"\\" + FileName) +
                           ". What follows shows it as if it were there");
    }
    for (const std::wstring& folder : FoldersOnTheWay(place)) {
        // Exists is also true for a folder, so one that happens to bear the settings file's name
        // is ruled out.
        if (Exists(folder + L"\\" + FileName) && !IsFolder(folder + L"\\" + FileName)) {
            warnings.push_back(Utf8(folder + L"\\" + FileName) +
                               " is never read: the game reads only " + Utf8(place.settingsFile) +
                               (hasSettings ? "" : "; move it there"));
        }
    }
    return warnings;
}

// Checks run from the outside in, and the first that fails gives the reason: file signatures, then
// processor, then the DLL flag.
std::string DllProblem(const std::wstring& path) {
    const std::string head = FirstBytes(path, 4096);
    const std::size_t size = head.size();
    std::uint32_t header = 0;
    if (size >= 0x40) {
        // The four bytes at 0x3C give the offset of the PE header. They are copied out because the
        // buffer need not be aligned for a 32-bit read.
        std::memcpy(&header, head.data() + 0x3C, 4);
    }
    // The size test must come first: it keeps size - 24 from wrapping below zero. The 24 bytes are
    // the signature's 4 and the file header's 20, so with 4096 bytes read the header may start at
    // 4072 at most, and the reads at +4 and +22 stay inside.
    if (size < 0x40 || head.compare(0, 2, "MZ") != 0 || header > size - 24 ||
        head.compare(header, 4, std::string("PE\0\0", 4)) != 0) {
        return "is no DLL: it is no Windows program file at all";
    }
    std::uint16_t machine = 0, characteristics = 0;
    std::memcpy(&machine, head.data() + header + 4, 2);
    std::memcpy(&characteristics, head.data() + header + 22, 2);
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
