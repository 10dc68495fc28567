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
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "CommandLine.h"
#include "KeyCodes.h"
#include "LogPath.h"
#include "Output.h"
#include "Places.h"
#include "PluginCalls.h"
#include "PluginHost.h"
#include "PluginProcess.h"
#include "ScratchFolder.h"
#include "Settings.h"
#include "SettingsCheck.h"
#include "SettingsFile.h"
#include "SettingsReading.h"
#include "TextEncodings.h"

namespace {

using namespace preview;

constexpr int PluginRefused = 1;
// Wrong arguments, no plugin, no settings file to be found or read, or a step of the preview's own
// work that failed.
constexpr int CannotRun = 2;

constexpr const char* Usage =
    "usage: tamsorrel-preview <folder or file> [--key] [--dll <tamsorrel.dll>]\n"
    "Shows what the tamsorrel plugin does with a settings file, before you start the game.\n"
    "  <folder or file>    the game's folder, its Data folder, a mod folder of a mod manager\n"
    "                      (one that holds SKSE\\Plugins), or the settings file tamsorrel.ini\n"
    "                      itself; in quotes when it holds blanks, or dropped onto\n"
    "                      tamsorrel-preview.exe\n"
    "  --key, /key         the player holds the override key at every refusal\n"
    "  --dll, /dll <file>  the plugin to run (default: tamsorrel.dll beside the settings file)\n"
    "  --help, /?          this text\n";

const std::string LogFile = std::string("Documents") + LogPathInDocuments;

struct Options {
    std::wstring path, dll;
    bool key = false;
    bool help = false;
};

// The option's two spellings, "--key" and Windows' "/key", in any case.
bool IsOption(const std::wstring& argument, const wchar_t* name) {
    return _wcsicmp(argument.c_str(), (std::wstring(L"--") + name).c_str()) == 0 ||
           _wcsicmp(argument.c_str(), (std::wstring(L"/") + name).c_str()) == 0;
}

// "-x" or "/x" with no further separator: an option, where a path would have one.
bool LooksLikeAnOption(const std::wstring& argument) {
    return argument.rfind(L"-", 0) == 0 ||
           (argument.rfind(L"/", 0) == 0 &&
            argument.find_first_of(L"/\\", 1) == std::wstring::npos);
}

// False, with the reason in `error`, for a command line that names no folder or file to run.
bool ParseOptions(const std::vector<std::wstring>& arguments, Options& options,
                  std::string& error) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        if (IsOption(argument, L"help") || argument == L"-h" || argument == L"/?") {
            options.help = true;
        } else if (IsOption(argument, L"key")) {
            options.key = true;
        } else if (IsOption(argument, L"dll")) {
            if (i + 1 == arguments.size()) {
                error = Utf8(argument) + " needs the plugin's file after it";
                return false;
            }
            options.dll = arguments[++i];
        } else if (LooksLikeAnOption(argument)) {
            error = "unknown option " + Utf8(argument);
            return false;
        } else if (!options.path.empty()) {
            error =
                "one folder or file at a time: " + Utf8(options.path) + " and " + Utf8(argument);
            return false;
        } else {
            options.path = argument;
        }
    }
    if (options.path.empty() && !options.help) {
        error = "name the game's folder, a mod folder or the settings file, or drop one onto "
                "tamsorrel-preview.exe";
        return false;
    }
    return true;
}

std::string VersionOf(const std::wstring& dll) {
    DWORD ignored = 0;
    std::vector<char> block(GetFileVersionInfoSizeW(dll.c_str(), &ignored));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    if (block.empty() || !GetFileVersionInfoW(dll.c_str(), 0, block.size(), block.data()) ||
        !VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &size) || !fixed) {
        return "no version resource";
    }
    return "version " + std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(fixed->dwFileVersionLS));
}

bool UnderWine() {
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// The text as the player reads it: its lines one under the other, the first behind the lead, the
// others behind blanks as wide as the lead.
void PrintShown(const std::string& lead, const std::string& text) {
    if (text.empty()) {
        Print("%s(an empty text)\n", lead.c_str());
        return;
    }
    std::size_t start = 0;
    for (bool first = true; start <= text.size(); first = false) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        Print("%s%s\n", first ? lead.c_str() : std::string(lead.size(), ' ').c_str(),
              Shown(text.substr(start, end - start)).c_str());
        start = end + 1;
    }
}

void PrintLines(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        Print(line.empty() ? "\n" : "  %s\n", Shown(line).c_str());
        start = end + 1;
    }
}

// A value written so that the reader hands it back exactly: in quotes when it starts or ends
// with a blank or a quote; a value that fills the reader's buffer gets one more character before
// the closing quote, as the reader would take off the last one of the value itself.
std::wstring AsValue(const std::wstring& text) {
    const auto special = [](wchar_t c) {
        return c == L' ' || (c >= L'\t' && c <= L'\r') || c == 0x1A || c == L'"' || c == L'\'';
    };
    if (text.empty() || (!special(text.front()) && !special(text.back()))) {
        return text;
    }
    return L"\"" + text + (text.size() >= MaxSettingLength ? L"x\"" : L"\"");
}

// The settings file of one message of the pool: that message as the template, in UTF-16, so that
// every character of it comes back as it was read.
std::string OneMessageSettings(const PoolEntry& entry) {
    const std::wstring text = L"\xFEFF[" + FromCodePage(MainSection) + L"]\r\n" +
                              FromCodePage(KeyName(&PluginReading::Message)) + L"=" +
                              AsValue(FromCodePage(entry.text)) + L"\r\n";
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

const char* EncodingName(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8WithMark:
        return " (UTF-8 with byte-order mark)";
    case Encoding::Utf16Le:
        return " (UTF-16)";
    case Encoding::Utf16Be:
        return " (UTF-16, big-endian)";
    default:
        return "";
    }
}

// --- The steps of a run, in the order in which main takes them ---

// What a run works on: the command line, where it led, the settings file's bytes and the plugin.
struct Inputs {
    Options options;
    Place place;
    bool hasSettings = false;
    std::string settingsText;
    std::wstring dll;
};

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

// Where the path leads, and the settings file's bytes when there is one.
bool ReadSettingsFile(Inputs& in) {
    std::string error;
    if (!FindPlace(in.options.path, in.place, error)) {
        Complain("%s", error.c_str());
        return false;
    }
    const std::string settingsFile = Utf8(in.place.settingsFile);
    in.hasSettings = Exists(in.place.settingsFile);
    if (in.hasSettings && IsFolder(in.place.settingsFile)) {
        Complain("%s is a folder, not a settings file", settingsFile.c_str());
        return false;
    }
    if (in.hasSettings && !ReadWhole(in.place.settingsFile, in.settingsText)) {
        Complain("cannot read the settings file %s: %s", settingsFile.c_str(),
                 ReadProblem(GetLastError()).c_str());
        return false;
    }
    return true;
}

// The plugin's file: the one named by --dll, or the one beside the settings file; false when it
// is missing or no 32-bit DLL.
bool FindPlugin(Inputs& in) {
    const std::wstring& named = in.options.dll;
    in.dll = FullPath(named.empty() ? in.place.pluginFolder + L"\\tamsorrel.dll" : named);
    const std::string dll = Utf8(in.dll);
    if (!Exists(in.dll)) {
        Complain(named.empty()
                     ? "no plugin at %s: install the mod there, or name the plugin with --dll"
                     : "no plugin at %s",
                 dll.c_str());
        return false;
    }
    if (IsFolder(in.dll)) {
        Complain("%s is a folder, not the plugin", dll.c_str());
        return false;
    }
    if (std::string head; !ReadHead(in.dll, 1, head)) {
        Complain("cannot read the plugin %s: %s", dll.c_str(), ReadProblem(GetLastError()).c_str());
        return false;
    }
    if (const std::string problem = DllProblem(in.dll); !problem.empty()) {
        Complain("%s %s; name tamsorrel.dll with --dll", dll.c_str(), problem.c_str());
        return false;
    }
    return true;
}

// What the plugin reads from the file: as the game reads it, and as it reads it in this run.
struct Readings {
    bool wine = false;
    PluginReading game, run;
};

// gameIni is the file as the game reads it. An IniFile's names and values point into its own
// text, so it stays where it was made and is never copied or moved.
Readings ReadAsThePluginDoes(const std::string& settingsText, const IniFile& gameIni) {
    Readings readings;
    readings.wine = UnderWine();
    readings.game = ReadAsThePlugin(gameIni);
    if (readings.wine) {
        const IniFile runIni = ReadIni(settingsText, Reader::Wine);
        readings.run = ReadAsThePlugin(runIni);
    } else {
        readings.run = readings.game;
    }
    return readings;
}

void PrintWhatRuns(const Inputs& in, const IniFile& gameIni, std::int32_t keyCode) {
    Print("tamsorrel preview %s\n", TAMSORREL_VERSION);
    if (!in.place.folder.empty()) {
        Print("  folder:        %s, %s\n", Utf8(in.place.folder).c_str(), in.place.kind);
    }
    const std::string settingsFile = Utf8(in.place.settingsFile);
    if (in.hasSettings) {
        Print("  settings file: %s%s\n", settingsFile.c_str(), EncodingName(gameIni.encoding));
    } else {
        Print("  settings file: none at %s, so the plugin uses its built-in values\n",
              settingsFile.c_str());
    }
    Print("  plugin:        %s, %s\n", Utf8(in.dll).c_str(), VersionOf(in.dll).c_str());
    const bool aKey = !NameOfKeyCode(keyCode).empty();
    const std::string key = keyCode ? CodeAndKey(keyCode) + (aKey ? ", " : ": ") : "";
    Print("  override key:  %s%s\n", key.c_str(),
          !keyCode || aKey ? (in.options.key ? "held (--key)" : "not held (--key holds it)")
                           : "never held, not even with --key");
    Print("  texts:         shown in %s\n", CodePageName().c_str());
}

void PrintWarnings(const Inputs& in, const IniFile& gameIni, const Readings& readings) {
    std::vector<std::string> warnings = CheckPlace(in.place, in.hasSettings);
    if (in.hasSettings) {
        // The checks quote the file's texts as the game reads them, in the ANSI code page.
        for (const std::string& warning : CheckSettings(gameIni)) {
            warnings.push_back(Shown(warning));
        }
    }
    if (in.hasSettings || !warnings.empty()) {
        Print(warnings.empty() ? "\nNo warnings about the settings file.\n"
                               : "\nWarnings about the settings file:\n");
    }
    for (const std::string& warning : warnings) {
        Print("  %s\n", warning.c_str());
    }
    if (readings.wine) {
        // It quotes the file's texts as the game reads them, in the ANSI code page.
        const std::string otherwise = WineReadsOtherwise(gameIni, readings.game, readings.run);
        Print("%s%s", otherwise.empty() ? "" : "\n", Shown(otherwise).c_str());
    }
    FlushOutput();
}

// What one run of the plugin gave: what its calls gave (whether its query and load accepted, the
// refusals of the sample items, each message of the pool filled in), and its log or what it
// printed.
struct PluginRunResult : RunOutcome {
    bool logged = false;
    std::string log, printed;
    bool random = false;
};

// The plugin's log, when it opened one, and what it printed; false, with the reason in `error`,
// when either is there but cannot be read.
bool ReadWhatThePluginWrote(const RunFolders& run, PluginRunResult& result, std::string& error) {
    const std::wstring log = Wide(run.documents + LogPathInDocuments);
    result.logged = Exists(log);
    if (result.logged && !ReadWhole(log, result.log)) {
        error = "cannot read the plugin's log " + Utf8(log);
        return false;
    }
    if (!ReadWhole(Wide(run.printed), result.printed)) {
        error = "cannot read what the plugin printed, in " + Utf8(Wide(run.printed));
        return false;
    }
    return true;
}

// The files of the run and, with random choice on, of each message of the pool in place, and the
// plugin run on them in a process of its own. False, with the reason in `error`, when a step of
// the preview's own work fails, or the plugin cannot be loaded, crashes or does not return.
bool RunThePlugin(const Inputs& in, const ScratchFolder& scratch, const PluginReading& reading,
                  PluginRunResult& result, std::string& error) {
    const RunFolders run = MainRun(scratch.ansi);
    if (!PrepareRun(run, in.hasSettings ? &in.settingsText : nullptr, in.dll, error)) {
        return false;
    }
    std::vector<std::string> poolKeys;
    for (const PoolEntry& entry :
         reading.PickRandomMessage ? reading.pool : std::vector<PoolEntry>{}) {
        const std::string settings = OneMessageSettings(entry);
        if (!PrepareRun(PoolRun(scratch.ansi, entry.key), &settings, in.dll, error)) {
            return false;
        }
        poolKeys.push_back(entry.key);
    }
    if (!RunPluginApart(scratch, in.dll, in.options.key, poolKeys, result, error)) {
        return false;
    }
    if (result.loadError) {
        error = "cannot load " + Utf8(in.dll) + ": " + SystemMessage(result.loadError);
        return false;
    }
    if (!result.entryPoints) {
        error = Utf8(in.dll) + " is no SKSE plugin: it exports no SKSEPlugin_Query and "
                               "SKSEPlugin_Load";
        return false;
    }
    result.random = result.loaded && !poolKeys.empty();
    return ReadWhatThePluginWrote(run, result, error);
}

// One refusal as the player sees it; with random choice on, each message of the pool in turn.
void PrintRefusal(std::size_t i, const PluginRunResult& result, const PluginReading& reading) {
    const Refusal& refusal = result.refusals[i];
    const std::string lead =
        std::string("       site ") + (i % 2 ? "B" : "A") + "  " + refusal.label;
    if (!result.random || !refusal.composed) {
        PrintShown(lead, refusal.text);
        return;
    }
    for (std::size_t entry = 0; entry < result.filled.size(); ++entry) {
        const std::string text = result.filled[entry].empty()
                                     ? "(this copy of the plugin did not load)"
                                     : result.filled[entry][i].text;
        PrintShown((entry == 0 ? lead : std::string(lead.size(), ' ')) + reading.pool[entry].key +
                       "  ",
                   text);
    }
}

void PrintWhatThePlayerSees(const Inputs& in, const PluginRunResult& result,
                            const PluginReading& reading) {
    if (!result.loaded) {
        Print("\nThe plugin refused to run (%s returned false): its log tells why.\n",
              result.accepted ? "SKSEPlugin_Load" : "SKSEPlugin_Query");
        return;
    }
    if (result.random) {
        Print("\n%s is on: at each refusal the game picks one of the %u messages of [%s] at "
              "random. Each is shown here.\n",
              KeyName(&PluginReading::PickRandomMessage),
              static_cast<unsigned>(reading.pool.size()), PoolSection);
    }
    Print("\nWhat the player sees when the game refuses an action on\n");
    for (std::size_t i = 0; i < result.refusals.size(); ++i) {
        if (i % 2 == 0) {
            Print("  %u. %s\n", static_cast<unsigned>(i / 2 + 1),
                  Shown(result.samples[i / 2]).c_str());
        }
        PrintRefusal(i, result, reading);
    }
    if (in.options.key && result.keysAsked.empty()) {
        Print("  --key changes nothing: %s is 0, so the plugin asks for no key.\n",
              KeyName(&PluginReading::QuestItemOverrideKey));
    } else if (in.options.key && NameOfKeyCode(result.keysAsked.back()).empty()) {
        Print("  --key holds nothing: %s is %s, so no player can hold it.\n",
              KeyName(&PluginReading::QuestItemOverrideKey),
              CodeAndKey(result.keysAsked.back()).c_str());
    }
}

void PrintThePluginsLog(const PluginRunResult& result) {
    if (result.logged) {
        Print("\nThe plugin's log, %s:\n", LogFile.c_str());
        PrintLines(result.log);
    } else {
        Print("\nThe plugin opened no log file; it printed:\n");
        PrintLines(result.printed);
    }
    FlushOutput();
}

// The run in the scratch folder: what the plugin reads, the plugin run on copies there, then what
// runs, the warnings, what the player sees and its log. The exit code.
int RunInScratchFolder(const Inputs& in, const ScratchFolder& scratch) {
    const IniFile gameIni = ReadIni(in.settingsText, Reader::Windows);
    const Readings readings = ReadAsThePluginDoes(in.settingsText, gameIni);
    PluginRunResult result;
    std::string error;
    if (!RunThePlugin(in, scratch, readings.run, result, error)) {
        Complain("%s", error.c_str());
        return CannotRun;
    }
    PrintWhatRuns(in, gameIni, readings.run.QuestItemOverrideKey);
    PrintWarnings(in, gameIni, readings);
    PrintWhatThePlayerSees(in, result, readings.run);
    PrintThePluginsLog(result);
    return result.loaded ? 0 : PluginRefused;
}

int Preview() {
    Inputs in;
    if (const std::optional<int> decided = ReadCommandLine(in.options)) {
        return *decided;
    }
    if (!ReadSettingsFile(in) || !FindPlugin(in)) {
        return CannotRun;
    }
    ScratchFolder scratch;
    std::string error;
    if (!MakeScratchFolder(scratch, error)) {
        Complain("%s", error.c_str());
        return CannotRun;
    }
    const int exitCode = RunInScratchFolder(in, scratch);
    if (!RemoveScratchFolder(scratch, error)) {
        Complain("%s", error.c_str());
        return CannotRun;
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
