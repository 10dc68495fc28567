// The preview's cases about its command line and how it fails: its usage, options in both ways of
// typing them, plugins that are missing, broken, for another machine or that refuse to run.
#include "PreviewCaseParts.h"
#include "PreviewCases.h"
#include "UnixPaths.h"

namespace preview_cases {

namespace {

// The command line, and plugins and folders that are missing or no plugin.
std::vector<PreviewCase> UsageAndMissingFileCases() {
    return {
        // The command line.
        {"PrintsItsUsageOnRequest",
         Game::GameFolder,
         "OnlyTheMainSection",
         {"--help"},
         0,
         {"usage: tamsorrel-preview <folder or file> [--key] [--dll <tamsorrel.dll>]\n", "--key",
          "--help"},
         {"tamsorrel preview "},
         ""},
        {"NamesAnUnknownOption",
         Game::GameFolder,
         "OnlyTheMainSection",
         {"--keys"},
         2,
         {},
         {},
         "tamsorrel-preview: unknown option --keys\nusage: tamsorrel-preview"},
        {"FailsWithoutThePlugin",
         Game::NoSettingsFile,
         "",
         {"--dll", "Z:\\nowhere\\tamsorrel.dll"},
         2,
         {},
         {},
         "tamsorrel-preview: no plugin at Z:\\nowhere\\tamsorrel.dll\n"},
        {"FailsOnADllThatIsNoPlugin",
         Game::NoSettingsFile,
         "",
         {"--dll", "C:\\windows\\system32\\version.dll"},
         2,
         {},
         {},
         "is no SKSE plugin: it exports no SKSEPlugin_Query and SKSEPlugin_Load"},
        {"FailsOnADllThatIsNoDll",
         Game::NoSettingsFile,
         "",
         {"--dll", sim::ShortPath(TAMSORREL_SHIPPED_INI)},
         2,
         {},
         {},
         "tamsorrel.ini is no DLL: it is no Windows program file at all; name tamsorrel.dll with "
         "--dll\n"},
        {"FailsOnAProgramGivenAsDll",
         Game::NoSettingsFile,
         "",
         {"--dll", "C:\\windows\\system32\\cmd.exe"},
         2,
         {},
         {},
         "cmd.exe is a program, not a DLL; name tamsorrel.dll with --dll\n"},
        {"FailsWithoutTheGameFolder",
         Game::NoGameFolder,
         "",
         {},
         2,
         {},
         {},
         "tamsorrel-preview: there is no file or folder "},
        {"FailsOnASettingsFileItCannotRead",
         Game::SettingsFileIsAFolder,
         "",
         {},
         2,
         {},
         {},
         "tamsorrel.ini is a folder, not a settings file"},
    };
}

// Plugins for another machine or that refuse to run, and paths and options as typed in cmd.
std::vector<PreviewCase> PluginAndCmdCases() {
    return {
        // A DLL for another machine is named as such before the preview tries to load it.
        {"FailsOnA64BitDll",
         Game::NoSettingsFile,
         "",
         {},
         2,
         {},
         {},
         "tamsorrel-preview: <given>\\game\\Data\\SKSE\\Plugins\\tamsorrel.dll is a 64-bit DLL: "
         "tamsorrel is a 32-bit DLL, for the 32-bit Skyrim; name tamsorrel.dll with --dll\n",
         Plugin::SixtyFourBit},
        // A plugin that refuses to run: the preview says which call refused and shows what it
        // printed.
        {"ExitsWith1WhenTheQueryRefuses",
         Game::GameFolder,
         "OnlyTheMainSection",
         {},
         1,
         {"The plugin refused to run (SKSEPlugin_Query returned false): its log tells why.\n",
          "\nThe plugin opened no log file; it printed:\n  query\n"},
         {"What the player sees", "  load\n"},
         "",
         Plugin::RefusingQuery},
        {"ExitsWith1WhenTheLoadRefuses",
         Game::GameFolder,
         "OnlyTheMainSection",
         {},
         1,
         {"The plugin refused to run (SKSEPlugin_Load returned false): its log tells why.\n",
          "\nThe plugin opened no log file; it printed:\n  query\n  load\n"},
         {"What the player sees"},
         "",
         Plugin::RefusingLoad},
        // "C:\Games\Skyrim\" --key, as typed in cmd: the folder, then the option.
        {"TakesAFolderWhoseBackslashEscapesTheQuote",
         Game::GameFolder,
         "OverrideKeyQ",
         {"--key"},
         0,
         {"  folder:        <given>\\game, a game folder\n",
          "  override key:  0x51, the Q key, held (--key)\n",
          "site A  override     0x51, the Q key, held"},
         {},
         "",
         Plugin::FromTheModArchive,
         "game",
         "",
         Quoting::InQuotesBehindBackslash},
        {"TakesWindowsOptions",
         Game::GameFolder,
         "OverrideKeyQ",
         {"/key", "/DLL", sim::ShortPath(TAMSORREL_MOD_FOLDER) + "\\SKSE\\Plugins\\tamsorrel.dll"},
         0,
         {"\\archive\\mod\\SKSE\\Plugins\\tamsorrel.dll, version ",
          "  override key:  0x51, the Q key, held (--key)\n",
          "site A  override     0x51, the Q key, held"},
         {},
         ""},
        {"PrintsItsUsageForSlashQuestionMark",
         Game::GameFolder,
         "OnlyTheMainSection",
         {"/?"},
         0,
         {"usage: tamsorrel-preview <folder or file> [--key] [--dll <tamsorrel.dll>]\n"},
         {"tamsorrel preview "},
         ""},
    };
}

} // namespace

std::vector<PreviewCase> CommandLineCases() {
    return Gathered({UsageAndMissingFileCases, PluginAndCmdCases});
}

} // namespace preview_cases
