// The preview's cases: where a mod author keeps the settings file and the plugin, what the
// command line names, and what the preview is to print and to exit with. The settings files
// themselves are those of SettingsFiles.h, by name.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

namespace preview_cases {

// Where the case puts the settings file and the plugin, and what it names on the command line.
enum class Game {
    GameFolder,   // <game>\Data\SKSE\Plugins\tamsorrel.ini, the game folder named
    DataFolder,   // the same, the Data folder named
    ModFolder,    // <mod>\SKSE\Plugins\tamsorrel.ini, the mod folder named
    SettingsPath, // the same, the settings file named
    HiddenTxt,    // the file as tamsorrel.ini.txt, the game folder named
    NoSettingsFile,
    SettingsFileIsAFolder,
    NoGameFolder,
};

// What lies beside the settings file as tamsorrel.dll.
enum class Plugin {
    FromTheModArchive,
    SixtyFourBit,  // the headers of a 64-bit DLL
    RefusingQuery, // a stand-in whose SKSEPlugin_Query prints "query" and returns false
    RefusingLoad,  // a stand-in whose query accepts; its SKSEPlugin_Load prints "load", refuses
};

// In err, "<given>" stands for the folder that holds the case's places.
inline constexpr const char* GivenFolder = "<given>";

struct PreviewCase {
    const char* name;
    Game game;
    std::string file; // the name of a file of the table, for the places that hold one
    std::vector<std::string> options;
    DWORD exitCode;
    std::vector<std::string> out; // fragments of standard output, in this order
    std::vector<std::string> absent;
    std::string err; // a fragment of standard error; empty: nothing there
    Plugin plugin = Plugin::FromTheModArchive;
};

// A case shows as its name in the tests' output.
void PrintTo(const PreviewCase& c, std::ostream* out);

// Read them once main has begun: they are built with the other static objects of the program.
extern const std::vector<PreviewCase> PreviewCases;

} // namespace preview_cases
