// tamsorrel-preview: the real plugin in the simulated game, with the settings file of a given game
// folder. It answers the plugin's query and load as the script extender does, lets the game refuse
// an action on a few sample items at both refusal sites, and shows what the player would see and
// what the plugin wrote to its log. It warns about settings that the plugin takes without a word.
//
//   tamsorrel-preview <game folder> [--key] [--dll <tamsorrel.dll>]
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "GameImage.h"
#include "PluginHost.h"
#include "SampleItems.h"
#include "SettingsCheck.h"
#include "WindowsDoubles.h"

namespace {

constexpr int PluginRefused = 1;
constexpr int CannotRun = 2; // wrong arguments, no plugin, no readable game folder

constexpr const char* Usage =
    "usage: tamsorrel-preview <game folder> [--key] [--dll <tamsorrel.dll>]\n"
    "  <game folder>  the folder holding Data\\SKSE\\Plugins\\tamsorrel.ini (the game's folder)\n"
    "  --key          the player holds the override key at every refusal\n"
    "  --dll <file>   the plugin to run (default: the one built beside this program)\n";

constexpr const char* SettingsFile = "Data\\SKSE\\Plugins\\tamsorrel.ini";
constexpr const char* LogFile = "Documents\\My Games\\Skyrim\\SKSE\\tamsorrel.log";

void Complain(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
void Complain(const char* format, ...) {
    std::fputs("tamsorrel-preview: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

struct Options {
    std::string gameFolder, dll;
    bool key = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--key") {
            options.key = true;
        } else if (argument == "--dll" && i + 1 < argc) {
            options.dll = argv[++i];
        } else if (argument.rfind("--", 0) != 0 && options.gameFolder.empty()) {
            options.gameFolder = argument;
        } else {
            return false;
        }
    }
    return !options.gameFolder.empty();
}

std::string FullPath(const std::string& path) {
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    return length > 0 && length < sizeof full ? std::string(full, length) : path;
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A folder of this run's own under the temporary folder: the player's Documents folder for the
// plugin, so that its log lands neither in the real Documents folder nor in the game folder.
std::string MakeScratchFolder() {
    char temp[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof temp, temp);
    std::string folder =
        std::string(temp, length) + "tamsorrel-preview-" + std::to_string(GetCurrentProcessId());
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder + "\\Documents", ignored);
    return folder;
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

// The text as the player reads it: its lines one under the other, behind the label.
void PrintShown(const std::string& label, const std::string& text) {
    const std::string lead = "       " + label;
    if (text.empty()) {
        std::printf("%s(an empty text)\n", lead.c_str());
        return;
    }
    std::size_t start = 0;
    for (bool first = true; start <= text.size(); first = false) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::printf("%s%s\n", first ? lead.c_str() : std::string(lead.size(), ' ').c_str(),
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
        std::printf(line.empty() ? "\n" : "  %s\n", line.c_str());
        start = end + 1;
    }
}

struct Refusal {
    std::string label; // how it was shown, padded
    std::string text;
};

Refusal Refuse(std::uintptr_t site, std::uintptr_t overrideContinuation,
               const InventoryEntry* entry) {
    sim::ClearCalls();
    const sim::Resumed resumed = sim::RefuseAt(site, entry);
    const sim::GameCalls& calls = sim::Calls();
    if (resumed.at == overrideContinuation) {
        const std::vector<int>& asked = sim::KeysAsked();
        char key[16] = "";
        if (!asked.empty()) {
            std::snprintf(key, sizeof key, " 0x%02X", static_cast<unsigned>(asked.back()));
        }
        return {"override     ",
                std::string("key") + key + " held: the action goes ahead, nothing is shown"};
    }
    if (!calls.messageBoxes.empty()) {
        return {"message box  ", calls.messageBoxes.back().text};
    }
    if (!calls.notices.empty()) {
        return {"notice       ", calls.notices.back().text};
    }
    return {"             ", "nothing is shown"};
}

} // namespace

int main(int argc, char** argv) {
    // Line ends as written, on a Windows console and through Wine alike.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);

    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(Usage, stderr);
        return CannotRun;
    }
    sim::InitGameImage();

    const std::string game = FullPath(options.gameFolder);
    const DWORD gameAttributes = GetFileAttributesA(game.c_str());
    if (gameAttributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            Complain("there is no game folder %s", game.c_str());
        } else {
            Complain("cannot read the game folder %s: %s", game.c_str(),
                     SystemMessage(error).c_str());
        }
        return CannotRun;
    }
    if (!(gameAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        Complain("%s is a file, not a game folder", game.c_str());
        return CannotRun;
    }
    WIN32_FIND_DATAA found;
    const HANDLE listing = FindFirstFileA((game + "\\*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) {
        Complain("cannot read the game folder %s: %s", game.c_str(),
                 SystemMessage(GetLastError()).c_str());
        return CannotRun;
    }
    FindClose(listing);

    const std::string settingsPath = sim::SettingsFilePath(game);
    const DWORD settingsAttributes = GetFileAttributesA(settingsPath.c_str());
    const bool hasSettings = settingsAttributes != INVALID_FILE_ATTRIBUTES;
    std::string settingsText;
    if (hasSettings && (settingsAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        Complain("%s is a folder, not a settings file", settingsPath.c_str());
        return CannotRun;
    }
    if (hasSettings && !ReadWhole(settingsPath, settingsText)) {
        Complain("cannot read the settings file %s", settingsPath.c_str());
        return CannotRun;
    }

    const std::string dll = FullPath(
        options.dll.empty() ? sim::ProgramFolder() + "\\" TAMSORREL_PLUGIN_FROM_TOOL : options.dll);
    if (GetFileAttributesA(dll.c_str()) == INVALID_FILE_ATTRIBUTES) {
        Complain("no plugin at %s: build it with scripts/build, or name it with --dll",
                 dll.c_str());
        return CannotRun;
    }
    const sim::LoadedPlugin plugin = sim::LoadPlugin(dll);
    if (!plugin.module) {
        Complain("cannot load %s: %s", dll.c_str(), SystemMessage(GetLastError()).c_str());
        return CannotRun;
    }
    if (!plugin.query || !plugin.load) {
        Complain("%s is no SKSE plugin: it exports no SKSEPlugin_Query and SKSEPlugin_Load",
                 dll.c_str());
        return CannotRun;
    }

    std::printf("tamsorrel preview\n");
    std::printf("  game folder:   %s\n", game.c_str());
    if (hasSettings) {
        std::printf("  settings file: %s\n", SettingsFile);
    } else if (GetFileAttributesA((game + "\\Data").c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::printf("  settings file: none, and no Data folder: is this the game's folder, the "
                    "one holding TESV.exe?\n");
    } else {
        std::printf("  settings file: none, so the plugin uses its built-in values\n");
    }
    std::printf("  plugin:        %s, %s\n", dll.c_str(), VersionOf(dll).c_str());
    std::printf("  override key:  %s\n",
                options.key ? "held (--key)" : "not held (--key holds it)");
    if (hasSettings) {
        const std::vector<std::string> warnings = preview::CheckSettings(settingsText);
        std::printf(warnings.empty() ? "\nNo warnings about the settings file.\n"
                                     : "\nWarnings about the settings file:\n");
        for (const std::string& warning : warnings) {
            std::printf("  %s\n", warning.c_str());
        }
    }
    std::fflush(stdout);

    const std::string scratch = MakeScratchFolder();
    const std::string documents = scratch + "\\Documents";
    sim::UseFolders(game, documents);
    sim::ReplaceKeyState();
    if (options.key) {
        // Whatever code the plugin asks for, a real key is down; a code of no key never is.
        for (int code = 0x01; code <= 0xFE; ++code) {
            sim::SetKeyDown(code, true);
        }
    }
    const std::vector<preview::SampleItem> samples = preview::MakeSampleItems();
    const ExtenderInterface host = sim::HostRecord();
    PluginDescription description{};

    BeginPluginOutput(scratch + "\\standard output.txt");
    const bool accepted = plugin.query(&host, &description);
    const bool loaded = accepted && plugin.load(&host);
    std::vector<Refusal> refusals;
    if (loaded) {
        for (const preview::SampleItem& sample : samples) {
            refusals.push_back(Refuse(sim::SiteA, sim::SiteAOverride, sample.entry));
            refusals.push_back(Refuse(sim::SiteB, sim::SiteBOverride, sample.entry));
        }
    }
    EndPluginOutput();

    if (!loaded) {
        std::printf("\nThe plugin refused to run (%s returned false): its log tells why.\n",
                    accepted ? "SKSEPlugin_Load" : "SKSEPlugin_Query");
    } else {
        std::printf("\nWhat the player sees when the game refuses an action on\n");
        for (std::size_t i = 0; i < samples.size(); ++i) {
            std::printf("  %u. %s\n", static_cast<unsigned>(i + 1), samples[i].description.c_str());
            PrintShown("site A  " + refusals[2 * i].label, refusals[2 * i].text);
            PrintShown("site B  " + refusals[2 * i + 1].label, refusals[2 * i + 1].text);
        }
        if (options.key && sim::KeysAsked().empty()) {
            std::printf("  --key changes nothing: QuestItemOverrideKey is 0, so the plugin asks "
                        "for no key.\n");
        }
    }

    std::string log;
    if (ReadWhole(sim::LogFilePath(documents), log)) {
        std::printf("\nThe plugin's log, %s:\n", LogFile);
        PrintLines(log);
    } else {
        std::string printed;
        ReadWhole(scratch + "\\standard output.txt", printed);
        std::printf("\nThe plugin opened no log file; it printed:\n");
        PrintLines(printed);
    }
    std::fflush(stdout);

    // The plugin keeps its log open for the life of the process; close it to clear up.
    _fcloseall();
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return loaded ? 0 : PluginRefused;
}
