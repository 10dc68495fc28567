// The preview's cases: where a mod author keeps the settings file and the plugin, what the
// command line names, and what the preview is to print and to exit with. The settings files
// themselves are those of SettingsFiles.h, by name.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

namespace preview_cases {

// Where the case puts the settings file and the plugin, and what it names on the command line. A
// game folder holds TESV.exe.
enum class Game {
    GameFolder,   // <game>\Data\SKSE\Plugins\tamsorrel.ini, the game folder named
    DataFolder,   // the same, the Data folder named
    ModFolder,    // <mod>\SKSE\Plugins\tamsorrel.ini, the mod folder named
    SettingsPath, // the same, the settings file named
    HiddenTxt,    // the file as tamsorrel.ini.txt, the game folder named
    NoSettingsFile,
    SettingsFileIsAFolder,
    NoGameFolder,
    // Where a mod author puts the file by mistake.
    SettingsInGameFolder, // <game>\tamsorrel.ini, the game folder named
    SettingsInData,       // <game>\Data\tamsorrel.ini, the game folder named
    ModFolderTooDeep,     // <mod>\Data\SKSE\Plugins\tamsorrel.ini, the mod folder named
    PluginAsSettings,     // the game folder's tamsorrel.dll named as the settings file
    Shortcut,             // <given>\Skyrim.lnk, a shortcut to the game folder's TESV.exe, named
    BrokenShortcut,       // <given>\Skyrim.lnk, a file that is no shortcut, named
};

// How the folder or file is written on the command line.
enum class Quoting {
    InQuotes,                // "C:\Games\Skyrim"
    InQuotesBehindBackslash, // "C:\Games\Skyrim\", whose backslash escapes the quote by the usual
                             // rules
};

// What lies beside the settings file as tamsorrel.dll.
enum class Plugin {
    FromTheModArchive,
    SixtyFourBit,  // the headers of a 64-bit DLL
    RefusingQuery, // a stand-in whose SKSEPlugin_Query prints "query" and returns false
    RefusingLoad,  // a stand-in whose query accepts; its SKSEPlugin_Load prints "load", refuses
};

// In out and err, "<given>" stands for the folder that holds the case's places.
inline constexpr const char* GivenFolder = "<given>";

// The texts are UTF-8, as the preview writes them into a file.

struct PreviewCase {
    const char* name;
    Game game;
    std::string file; // the name of a file of the table, for the places that hold one
    std::vector<std::string> options;
    DWORD exitCode;
    std::vector<std::string> out; // fragments of standard output, in this order
    std::vector<std::string> absent;
    std::string err; // the reason of a failure, in standard output; standard error stays empty
    Plugin plugin = Plugin::FromTheModArchive;
    std::string gameName = "game"; // the game folder's path below the case's folder
    std::string tempName = {};     // a folder of the temporary folder's own, such as a user's
    Quoting quoting = Quoting::InQuotes;
    bool makeTemp = true;           // false: the temporary folder named by tempName does not exist
    std::size_t tempPathLength = 0; // the temporary folder's path made this long, when not 0
};

// A case shows as its name in the tests' output.
void PrintTo(const PreviewCase& c, std::ostream* out);

// Read them once main has begun: they are built with the other static objects of the program.
extern const std::vector<PreviewCase> PreviewCases;

// The cases of one subject each, in the files of their names, which PreviewCases holds together:
// what the player sees, the override key, lines and sections, encodings, places, the command line
// and failures, and values of [Main].
std::vector<PreviewCase> PlayerCases();
std::vector<PreviewCase> KeyCases();
std::vector<PreviewCase> SectionCases();
std::vector<PreviewCase> EncodingCases();
std::vector<PreviewCase> PlaceCases();
std::vector<PreviewCase> CommandLineCases();
std::vector<PreviewCase> ValueCases();

} // namespace preview_cases
