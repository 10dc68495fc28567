// tamsorrel-preview: the real plugin in the simulated game, with a mod author's settings file. It
// answers the plugin's query and load as the script extender does, lets the game refuse an action
// on a few sample items at both refusal sites, and shows what the player would see and what the
// plugin wrote to its log. It warns about settings that the plugin takes without a word.
//
//   tamsorrel-preview <folder or settings file> [--key] [--dll <tamsorrel.dll>]
//
// A plain Windows program: it writes nothing into the folders it is given, only into a scratch
// folder of its own under the temporary folder, which it removes again. Any step of its own work
// that fails ends the run with exit code 2 and the reason; started with a console of its own (a
// double-click), it waits for Enter before the window closes.
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "CodePages.h"
#include "CommandLine.h"
#include "IniFile.h"
#include "Inputs.h"
#include "Output.h"
#include "PluginCalls.h"
#include "PluginReading.h"
#include "PluginRuns.h"
#include "Report.h"
#include "ScratchFolder.h"
#include "SettingsCheck.h"
#include "WineReport.h"

namespace {

using namespace preview;

constexpr int PluginRefused = 1;
// Wrong arguments, no plugin, no settings file to be found or read, or a step of the preview's own
// work that failed.
constexpr int CannotRun = 2;

// The exit code when the command line already decides the run (a mistake, or --help).
std::optional<int> ReadCommandLine(Options& options) {
    std::string error;
    if (!ParseOptions(CommandLineArguments(), options, error)) {
        Complain("%s", error.c_str());
        Print("%s", Usage);
        return CannotRun;
    }
    if (options.help) {
        Print("%s", Usage);
        return 0;
    }
    return std::nullopt;
}

bool UnderWine() {
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// What the plugin reads from the file: as the game reads it, and as the reader of this run reads
// it, Wine's when the preview runs under Wine.
struct Readings {
    bool wine = false;
    PluginReading game, run;
};

Readings ReadAsThePluginDoes(const std::string& settingsText, const IniFile& gameIni) {
    Readings readings;
    readings.wine = UnderWine();
    readings.game = ReadAsThePlugin(gameIni);
    if (readings.wine) {
        const IniFile runIni(settingsText, WineReading);
        readings.run = ReadAsThePlugin(runIni);
    } else {
        readings.run = readings.game;
    }
    return readings;
}

// Where the files lie, the settings file as the game reads it, and where a run under Wine reads
// it otherwise. The checks quote the file's texts as the game reads them, in the ANSI code page.
Findings Check(const Inputs& in, const IniFile& gameIni, const Readings& readings) {
    Findings findings{CheckPlace(in.place, in.hasSettings), {}};
    if (in.hasSettings) {
        for (const std::string& warning : CheckSettings(gameIni)) {
            findings.warnings.push_back(warning);
        }
    }
    if (readings.wine) {
        findings.wineReadsOtherwise =
            Shown(WineReadsOtherwise(gameIni, readings.game, readings.run));
    }
    return findings;
}

int CannotRunBecause(const std::string& error) {
    Complain("%s", error.c_str());
    return CannotRun;
}

// The command line, the places, the reading, the checks, the runs, the report; the exit code.
int Preview() {
    Inputs in;
    if (const std::optional<int> decided = ReadCommandLine(in.options)) {
        return *decided;
    }
    std::string error;
    if (!FindInputs(in, error)) {
        return CannotRunBecause(error);
    }

    // Its names and values point into its own text, so it stays here, neither copied nor moved.
    const IniFile gameIni(in.settingsText, WindowsReading);
    const Readings readings = ReadAsThePluginDoes(in.settingsText, gameIni);
    const Findings findings = Check(in, gameIni, readings);

    ScratchFolder scratch;
    if (!MakeScratchFolder(scratch, error)) {
        return CannotRunBecause(error);
    }
    // Where the reader of this run reads the file otherwise than the game's, the plugin runs on a
    // file that every reader reads as the game reads the original.
    const std::string gameSettings =
        readings.game != readings.run ? SettingsFileOf(readings.game) : std::string();
    const std::string* settings = !in.hasSettings        ? nullptr
                                  : gameSettings.empty() ? &in.settingsText
                                                         : &gameSettings;
    PluginRunResult result;
    int exitCode = CannotRun;
    if (RunThePlugin(in, settings, scratch, readings.game, result, error)) {
        PrintReport(in, gameIni.encoding, readings.game, findings, result);
        exitCode = result.loaded ? 0 : PluginRefused;
    } else {
        Complain("%s", error.c_str());
    }
    if (std::string removal; !RemoveScratchFolder(scratch, removal)) {
        return CannotRunBecause(removal);
    }
    return exitCode;
}

} // namespace

int main() {
    // Started by the preview itself to run the plugin's calls in a process of their own.
    if (const std::vector<std::wstring> arguments = CommandLineArguments();
        IsPluginRun(arguments)) {
        return RunPluginCalls(arguments);
    }
    // Line ends as written, on a Windows console and through Wine alike.
    _setmode(_fileno(stdout), _O_BINARY);
    // Asked first: a double-click gives the preview a console of its own, which closes with it.
    const bool ownsItsConsole = OwnsItsConsole();
    const int exitCode = Preview();
    if (ownsItsConsole) {
        WaitForEnter();
    }
    return exitCode;
}
