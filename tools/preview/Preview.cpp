// tamsorrel-preview: the real plugin in the simulated game, with a mod author's settings file. It
// answers the plugin's query and load as the script extender does, lets the game refuse an action
// on a few sample items at both refusal sites, and shows what the player would see and what the
// plugin wrote to its log. It warns about settings that the plugin takes without a word.
//
//   tamsorrel-preview <folder or settings file> [--key] [--dll <tamsorrel.dll>]
//
// A plain Windows program: it writes nothing into the folders it is given, only into a scratch
// folder of its own under the temporary folder, which it removes again.
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "GameImage.h"
#include "KeyCodes.h"
#include "LogPath.h"
#include "Places.h"
#include "PluginHost.h"
#include "SampleItems.h"
#include "Settings.h"
#include "SettingsCheck.h"
#include "SettingsFile.h"
#include "SettingsReading.h"
#include "WindowsDoubles.h"

namespace {

using namespace preview;

constexpr int PluginRefused = 1;
constexpr int CannotRun = 2; // wrong arguments, no plugin, no settings file to be found or read

constexpr const char* Usage =
    "usage: tamsorrel-preview <folder or file> [--key] [--dll <tamsorrel.dll>]\n"
    "Shows what the tamsorrel plugin does with a settings file, before you start the game.\n"
    "  <folder or file>  the game's folder, its Data folder, a mod folder of a mod manager (one\n"
    "                    that holds SKSE\\Plugins), or the settings file tamsorrel.ini itself\n"
    "  --key             the player holds the override key at every refusal\n"
    "  --dll <file>      the plugin to run (default: tamsorrel.dll beside the settings file)\n"
    "  --help            this text\n";

const std::string LogFile = std::string("Documents") + LogPathInDocuments;

// Text goes out as the code page's bytes; on a console it is shown in the console's own
// characters, so that what Notepad shows in the settings file looks the same here.
void Write(FILE* stream, const std::string& text) {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        std::fflush(stream);
        const std::wstring wide = FromCodePage(text);
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        std::fwrite(text.data(), 1, text.size(), stream);
    }
}

std::string Format(const char* format, va_list args) {
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

void Print(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
void Print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Write(stdout, Format(format, args));
    va_end(args);
}

void Complain(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
void Complain(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Write(stderr, "tamsorrel-preview: " + Format(format, args) + "\n");
    va_end(args);
}

struct Options {
    std::string path, dll;
    bool key = false;
    bool help = false;
};

// False, with the reason in `error`, for a command line that names no folder or file to run.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h" || argument == "/?") {
            options.help = true;
        } else if (argument == "--key") {
            options.key = true;
        } else if (argument == "--dll") {
            if (i + 1 == argc) {
                error = "--dll needs the plugin's file after it";
                return false;
            }
            options.dll = argv[++i];
        } else if (argument.rfind("-", 0) == 0) {
            error = "unknown option " + argument;
            return false;
        } else if (!options.path.empty()) {
            error = "one folder or file at a time: " + options.path + " and " + argument;
            return false;
        } else {
            options.path = argument;
        }
    }
    if (options.path.empty() && !options.help) {
        error = "name the game's folder, a mod folder or the settings file";
        return false;
    }
    return true;
}

std::string SystemMessage(DWORD error) {
    char text[256] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   text, sizeof text, nullptr);
    std::string message = text;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == '.' || message.back() == ' ')) {
        message.pop_back();
    }
    return message.empty() ? "error " + std::to_string(error) : message;
}

std::string VersionOf(const std::string& dll) {
    DWORD ignored = 0;
    std::vector<char> block(GetFileVersionInfoSizeA(dll.c_str(), &ignored));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    if (block.empty() || !GetFileVersionInfoA(dll.c_str(), 0, block.size(), block.data()) ||
        !VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &size) || !fixed) {
        return "no version resource";
    }
    return "version " + std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(fixed->dwFileVersionLS));
}

bool ReadWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(in);
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool UnderWine() {
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// What the plugin prints on standard output (the same lines as its log) goes to a file while it
// runs, so that the preview's own output stays in order.
int SavedStdout = -1;

void BeginPluginOutput(const std::string& path) {
    std::fflush(stdout);
    FILE* capture = std::fopen(path.c_str(), "wb");
    if (!capture) {
        return;
    }
    SavedStdout = _dup(_fileno(stdout));
    _dup2(_fileno(capture), _fileno(stdout));
    std::fclose(capture);
}

void EndPluginOutput() {
    std::fflush(stdout);
    if (SavedStdout >= 0) {
        _dup2(SavedStdout, _fileno(stdout));
        _close(SavedStdout);
        SavedStdout = -1;
    }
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
              text.substr(start, end - start).c_str());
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
        Print(line.empty() ? "\n" : "  %s\n", line.c_str());
        start = end + 1;
    }
}

struct Refusal {
    std::string label; // how it was shown, padded
    std::string text;
    bool composed; // the plugin's own text, not the fallback, an override or nothing
};

Refusal Refuse(std::uintptr_t site, std::uintptr_t overrideContinuation,
               const preview::SampleItem& sample) {
    sim::ClearCalls();
    const sim::Resumed resumed = sim::RefuseAt(site, sample.entry);
    const sim::GameCalls& calls = sim::Calls();
    if (resumed.at == overrideContinuation) {
        const std::vector<int>& asked = sim::KeysAsked();
        const std::string key = asked.empty() ? "key" : CodeAndKey(asked.back());
        return {"override     ", key + ", held: the action goes ahead, nothing is shown", false};
    }
    const bool composed = sample.heldByQuest;
    if (!calls.messageBoxes.empty()) {
        return {"message box  ", calls.messageBoxes.back().text, composed};
    }
    if (!calls.notices.empty()) {
        return {"notice       ", calls.notices.back().text, composed};
    }
    return {"             ", "nothing is shown", false};
}

// The refusals of every sample item at both sites, in that order.
std::vector<Refusal> RefuseAll(const std::vector<SampleItem>& samples) {
    std::vector<Refusal> refusals;
    for (const SampleItem& sample : samples) {
        refusals.push_back(Refuse(sim::SiteA, sim::SiteAOverride, sample));
        refusals.push_back(Refuse(sim::SiteB, sim::SiteBOverride, sample));
    }
    return refusals;
}

// The folders of one run of the plugin: a game folder with the settings file, and the player's
// Documents folder for its log.
struct RunFolders {
    std::string game, documents;
};

RunFolders PrepareRun(const std::string& folder, const std::string* settings) {
    const RunFolders run{folder + "\\game", folder + "\\Documents"};
    std::error_code ignored;
    std::filesystem::create_directories(run.documents, ignored);
    std::filesystem::create_directories(run.game, ignored);
    if (settings) {
        WriteWhole(run.game + "\\" + SettingsFilePath, *settings);
    }
    sim::UseFolders(run.game, run.documents);
    return run;
}

bool QueryAndLoad(const sim::LoadedPlugin& plugin, bool& accepted) {
    const ExtenderInterface host = sim::HostRecord();
    PluginDescription description{};
    accepted = plugin.query(&host, &description);
    return accepted && plugin.load(&host);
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

// With random choice on, what the plugin makes of each message of the pool for the items held by
// a quest: a fresh copy of the plugin, loaded from a file of its own, with that message as its
// template, in a game of its own. The game picks one of them at random at each refusal.
std::vector<std::vector<Refusal>> FillEachMessage(const std::string& dll,
                                                  const std::string& scratch,
                                                  const std::vector<PoolEntry>& pool,
                                                  const std::vector<SampleItem>& samples) {
    std::vector<std::vector<Refusal>> filled;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        const std::string folder = scratch + "\\pool\\" + pool[i].key;
        const std::string copy = folder + "\\tamsorrel-" + pool[i].key + ".dll";
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        std::filesystem::copy_file(dll, copy, ignored);
        // In UTF-16, so that every character of the message comes back as it was read.
        const std::wstring text = L"\xFEFF[" + FromCodePage(MainSection) + L"]\r\n" +
                                  FromCodePage(KeyName(&PluginReading::Message)) + L"=" +
                                  AsValue(FromCodePage(pool[i].text)) + L"\r\n";
        const std::string settings(reinterpret_cast<const char*>(text.data()),
                                   text.size() * sizeof(wchar_t));
        PrepareRun(folder, &settings);
        sim::RestoreSiteCode(); // the game as it was before any plugin changed it
        const sim::LoadedPlugin plugin = sim::LoadPlugin(copy);
        bool accepted = false;
        BeginPluginOutput(folder + "\\standard output.txt");
        const bool loaded = plugin.query && plugin.load && QueryAndLoad(plugin, accepted);
        filled.push_back(loaded ? RefuseAll(samples) : std::vector<Refusal>{});
        EndPluginOutput();
        if (plugin.module) {
            FreeLibrary(static_cast<HMODULE>(plugin.module));
        }
    }
    return filled;
}

// A folder of this run's own under the temporary folder.
std::string MakeScratchFolder() {
    char temp[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof temp, temp);
    std::string folder =
        std::string(temp, length) + "tamsorrel-preview-" + std::to_string(GetCurrentProcessId());
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
    return folder;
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

// Warnings about the file's name: the plugin reads only tamsorrel.ini, and Windows hides the
// extension of a tamsorrel.ini.txt.
std::vector<std::string> CheckFileName(const Place& place, bool hasSettings) {
    const std::string expected =
        place.pluginFolder + "\\" + std::filesystem::path(SettingsFilePath).filename().string();
    const std::string name = std::filesystem::path(place.settingsFile).filename().string();
    const std::string wanted = std::filesystem::path(expected).filename().string();
    const bool hidden = GetFileAttributesA((expected + ".txt").c_str()) != INVALID_FILE_ATTRIBUTES;
    std::vector<std::string> warnings;
    if (hasSettings && _stricmp(name.c_str(), wanted.c_str()) != 0) {
        warnings.push_back("the plugin reads only a file named " + wanted + ", never " + name +
                           (_stricmp(name.c_str(), (wanted + ".txt").c_str()) == 0
                                ? " (Windows hides its .txt)"
                                : "") +
                           ": rename it; what follows shows it as if it were named so");
    } else if (!hasSettings && hidden) {
        warnings.push_back("there is no " + wanted + ", but a " + wanted +
                           ".txt, which Windows "
                           "shows as " +
                           wanted +
                           " when it hides extensions: the plugin never "
                           "reads it; rename it to " +
                           wanted);
    } else if (hidden) {
        warnings.push_back("beside " + wanted + " lies a " + wanted +
                           ".txt, which the plugin never "
                           "reads");
    }
    return warnings;
}

// --- The steps of a run, in the order in which main takes them ---

// What a run works on: the command line, where it led, the settings file's bytes and the plugin.
struct Inputs {
    Options options;
    Place place;
    bool hasSettings = false;
    std::string settingsText;
    std::string dll;
};

// The exit code when the command line already decides the run (a mistake, or --help).
std::optional<int> ReadCommandLine(int argc, char** argv, Options& options) {
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        Complain("%s", error.c_str());
        Write(stderr, Usage);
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
    const DWORD attributes = GetFileAttributesA(in.place.settingsFile.c_str());
    in.hasSettings = attributes != INVALID_FILE_ATTRIBUTES;
    if (in.hasSettings && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        Complain("%s is a folder, not a settings file", in.place.settingsFile.c_str());
        return false;
    }
    if (in.hasSettings && !ReadWhole(in.place.settingsFile, in.settingsText)) {
        Complain("cannot read the settings file %s", in.place.settingsFile.c_str());
        return false;
    }
    return true;
}

// The plugin's file: the one named by --dll, or the one beside the settings file; false when it
// is missing or no 32-bit DLL.
bool FindPlugin(Inputs& in) {
    const std::string& named = in.options.dll;
    in.dll = FullPath(named.empty() ? in.place.pluginFolder + "\\tamsorrel.dll" : named);
    const DWORD attributes = GetFileAttributesA(in.dll.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        Complain(named.empty()
                     ? "no plugin at %s: install the mod there, or name the plugin with --dll"
                     : "no plugin at %s",
                 in.dll.c_str());
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        Complain("%s is a folder, not the plugin", in.dll.c_str());
        return false;
    }
    if (const std::string problem = DllProblem(in.dll); !problem.empty()) {
        Complain("%s %s; name tamsorrel.dll with --dll", in.dll.c_str(), problem.c_str());
        return false;
    }
    return true;
}

// The plugin mapped into the simulated game; false when it cannot be loaded or is no SKSE plugin.
bool MapPlugin(const std::string& dll, sim::LoadedPlugin& plugin) {
    sim::InitGameImage();
    plugin = sim::LoadPlugin(dll);
    if (!plugin.module) {
        Complain("cannot load %s: %s", dll.c_str(), SystemMessage(GetLastError()).c_str());
        return false;
    }
    if (!plugin.query || !plugin.load) {
        Complain("%s is no SKSE plugin: it exports no SKSEPlugin_Query and SKSEPlugin_Load",
                 dll.c_str());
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
        Print("  folder:        %s, %s\n", in.place.folder.c_str(), in.place.kind);
    }
    if (in.hasSettings) {
        Print("  settings file: %s%s\n", in.place.settingsFile.c_str(),
              EncodingName(gameIni.encoding));
    } else {
        Print("  settings file: none at %s, so the plugin uses its built-in values\n",
              in.place.settingsFile.c_str());
    }
    Print("  plugin:        %s, %s\n", in.dll.c_str(), VersionOf(in.dll).c_str());
    const bool aKey = !NameOfKeyCode(keyCode).empty();
    const std::string key = keyCode ? CodeAndKey(keyCode) + (aKey ? ", " : ": ") : "";
    Print("  override key:  %s%s\n", key.c_str(),
          !keyCode || aKey ? (in.options.key ? "held (--key)" : "not held (--key holds it)")
                           : "never held, not even with --key");
}

void PrintWarnings(const Inputs& in, const IniFile& gameIni, const Readings& readings) {
    std::vector<std::string> warnings = CheckFileName(in.place, in.hasSettings);
    if (in.hasSettings) {
        const std::vector<std::string> content = CheckSettings(gameIni);
        warnings.insert(warnings.end(), content.begin(), content.end());
    }
    if (in.hasSettings || !warnings.empty()) {
        Print(warnings.empty() ? "\nNo warnings about the settings file.\n"
                               : "\nWarnings about the settings file:\n");
    }
    for (const std::string& warning : warnings) {
        Print("  %s\n", warning.c_str());
    }
    if (readings.wine) {
        const std::string otherwise = WineReadsOtherwise(gameIni, readings.game, readings.run);
        Print("%s%s", otherwise.empty() ? "" : "\n", otherwise.c_str());
    }
    std::fflush(stdout);
}

// What one run of the plugin gave: whether its query and load accepted, the refusals of the
// sample items, its log or what it printed, and each message of the pool filled in.
struct PluginRunResult {
    std::string scratch;
    bool accepted = false, loaded = false;
    std::vector<SampleItem> samples;
    std::vector<Refusal> refusals;
    bool logged = false;
    std::string log, printed;
    bool random = false;
    std::vector<std::vector<Refusal>> filled;
};

PluginRunResult RunThePlugin(const Inputs& in, const sim::LoadedPlugin& plugin,
                             const PluginReading& reading) {
    PluginRunResult result;
    result.scratch = MakeScratchFolder();
    const RunFolders run = PrepareRun(result.scratch, in.hasSettings ? &in.settingsText : nullptr);
    sim::ReplaceKeyState();
    if (in.options.key) {
        // Whatever code the plugin asks for, a real key is down; a code of no key never is.
        for (int code = 0x01; code <= 0xFE; ++code) {
            sim::SetKeyDown(code, !NameOfKeyCode(code).empty());
        }
    }
    result.samples = MakeSampleItems();

    const std::string printedPath = result.scratch + "\\standard output.txt";
    BeginPluginOutput(printedPath);
    result.loaded = QueryAndLoad(plugin, result.accepted);
    if (result.loaded) {
        result.refusals = RefuseAll(result.samples);
    }
    EndPluginOutput();
    result.logged = ReadWhole(sim::LogFilePath(run.documents), result.log);
    ReadWhole(printedPath, result.printed);

    result.random = result.loaded && reading.PickRandomMessage && !reading.pool.empty();
    if (result.random) {
        result.filled = FillEachMessage(in.dll, result.scratch, reading.pool, result.samples);
    }
    return result;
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
                  result.samples[i / 2].description.c_str());
        }
        PrintRefusal(i, result, reading);
    }
    if (in.options.key && sim::KeysAsked().empty()) {
        Print("  --key changes nothing: %s is 0, so the plugin asks for no key.\n",
              KeyName(&PluginReading::QuestItemOverrideKey));
    } else if (in.options.key && NameOfKeyCode(sim::KeysAsked().back()).empty()) {
        Print("  --key holds nothing: %s is %s, so no player can hold it.\n",
              KeyName(&PluginReading::QuestItemOverrideKey),
              CodeAndKey(sim::KeysAsked().back()).c_str());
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
    std::fflush(stdout);
}

// The plugin keeps its log open for the life of the process; close it to clear up.
void RemoveScratchFolder(const std::string& scratch) {
    _fcloseall();
    SetCurrentDirectoryA(scratch.substr(0, scratch.find_last_of('\\')).c_str());
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

} // namespace

int main(int argc, char** argv) {
    // Line ends as written, on a Windows console and through Wine alike.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);

    Inputs in;
    if (const std::optional<int> decided = ReadCommandLine(argc, argv, in.options)) {
        return *decided;
    }
    sim::LoadedPlugin plugin;
    if (!ReadSettingsFile(in) || !FindPlugin(in) || !MapPlugin(in.dll, plugin)) {
        return CannotRun;
    }
    const IniFile gameIni = ReadIni(in.settingsText, Reader::Windows);
    const Readings readings = ReadAsThePluginDoes(in.settingsText, gameIni);
    PrintWhatRuns(in, gameIni, readings.run.QuestItemOverrideKey);
    PrintWarnings(in, gameIni, readings);

    const PluginRunResult result = RunThePlugin(in, plugin, readings.run);
    PrintWhatThePlayerSees(in, result, readings.run);
    PrintThePluginsLog(result);
    RemoveScratchFolder(result.scratch);
    return result.loaded ? 0 : PluginRefused;
}
