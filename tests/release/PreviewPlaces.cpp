// The places of a preview case made on disk: the game or mod folder with the plugin (or a stand-in)
// and the settings file where the case puts them, and the folder or file that the command line
// names; and the case's texts with that folder put in.
#include "PreviewPlaces.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include "Files.h"
#include "PreviewRuns.h"
#include "SettingsFiles.h"
#include "UnixPaths.h"

namespace preview_places {

using namespace testing_files;
using namespace preview_cases;
using namespace preview_runs;

namespace {

// The headers of a DLL for x86-64, as far as the preview reads them.
std::string SixtyFourBitDll() {
    std::string header(0x200, '\0');
    header.replace(0, 2, "MZ");
    header[0x3C] = 0x40;
    header.replace(0x40, 4, std::string("PE\0\0", 4));
    header[0x44] = static_cast<char>(0x64); // machine 0x8664: x86-64
    header[0x45] = static_cast<char>(0x86);
    header[0x56] = 0x22; // characteristics: an executable image, a DLL
    header[0x57] = 0x20;
    return header;
}

std::string PluginBytes(Plugin plugin) {
    switch (plugin) {
    case Plugin::SixtyFourBit:
        return SixtyFourBitDll();
    case Plugin::RefusingQuery:
        return ReadFile(sim::ShortPath(TAMSORREL_STAND_IN_REFUSING_QUERY));
    case Plugin::RefusingLoad:
        return ReadFile(sim::ShortPath(TAMSORREL_STAND_IN_REFUSING_LOAD));
    default:
        return ReadFile(ModDll);
    }
}

bool InAModFolder(Game game) {
    return game == Game::ModFolder || game == Game::SettingsPath || game == Game::ModFolderTooDeep;
}

// Where the case's settings file lies.
std::string SettingsFileOf(const PreviewCase& c, const std::string& game,
                           const std::string& plugins) {
    switch (c.game) {
    case Game::HiddenTxt:
        return Join(plugins, "tamsorrel.ini.txt");
    case Game::SettingsInGameFolder:
        return Join(game, "tamsorrel.ini");
    case Game::SettingsInData:
        return Join(game, "Data\\tamsorrel.ini");
    default:
        return Join(plugins, "tamsorrel.ini");
    }
}

// A shortcut to the target, as Explorer makes one, through the shell's own functions.
void MakeShortcut(const std::string& path, const std::string& target) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    const bool made =
        SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->SetPath(Wide(target).c_str())) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Save(Wide(path).c_str(), TRUE));
    EXPECT_TRUE(made) << "cannot make the shortcut " << path;
    if (file) {
        file->Release();
    }
    if (link) {
        link->Release();
    }
    CoUninitialize();
}

} // namespace

std::string MakePlace(const PreviewCase& c, const std::string& folder) {
    const std::string game = Join(folder, c.gameName), mod = Join(folder, "mod");
    const std::string gamePlugins = Join(game, "Data\\SKSE\\Plugins");
    const std::string modPlugins =
        Join(mod, c.game == Game::ModFolderTooDeep ? "Data\\SKSE\\Plugins" : "SKSE\\Plugins");
    const std::string plugins = InAModFolder(c.game) ? modPlugins : gamePlugins;
    if (c.game == Game::NoGameFolder) {
        return game;
    }
    if (!InAModFolder(c.game)) {
        WriteAt(Join(game, "TESV.exe"), "");
    }
    WriteAt(Join(plugins, "tamsorrel.dll"), PluginBytes(c.plugin));
    if (c.game == Game::SettingsFileIsAFolder) {
        WriteAt(Join(plugins, "tamsorrel.ini\\inside"), "");
    } else if (c.game != Game::NoSettingsFile && c.game != Game::PluginAsSettings) {
        WriteAt(SettingsFileOf(c, game, plugins),
                c.file.empty() ? "" : release_files::SettingsFileNamed(c.file));
    }
    switch (c.game) {
    case Game::DataFolder:
        return Join(game, "Data");
    case Game::ModFolder:
    case Game::ModFolderTooDeep:
        return mod;
    case Game::SettingsPath:
        return Join(modPlugins, "tamsorrel.ini");
    case Game::PluginAsSettings:
        return Join(gamePlugins, "tamsorrel.dll");
    case Game::Shortcut:
        MakeShortcut(Join(folder, "Skyrim.lnk"), Join(game, "TESV.exe"));
        return Join(folder, "Skyrim.lnk");
    case Game::BrokenShortcut:
        WriteAt(Join(folder, "Skyrim.lnk"), "no shortcut");
        return Join(folder, "Skyrim.lnk");
    default:
        return game;
    }
}

std::string InGivenFolder(std::string text, const std::string& given) {
    const std::string marker = GivenFolder;
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + given.size())) {
        text.replace(at, marker.size(), given);
    }
    return text;
}

} // namespace preview_places
