// The report of Report.h, in the order in which it is printed.
#include "Report.h"

#include <windows.h>

#include "CodePages.h"
#include "KeyCodes.h"
#include "LogPath.h"
#include "Output.h"
#include "Settings.h"
#include "SettingsFile.h"

namespace preview {
namespace {

// LogPathInDocuments is joined on without a separator, so it has to bring its own leading
// backslash.
const std::string LogFile = std::string("Documents") + LogPathInDocuments;

// Asks for the size of the version resource, reads the resource into the block and finds the fixed
// part in it; `fixed` points into the block, so the block must live until the text is built. A
// size of 0 leaves the block empty and ends the search before anything is read. Three of the four
// parts are shown: 0x00010002 and 0x00030004 give "version 1.2.3", and the 4 is left out.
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

// Each name brings its own leading blank, since the caller prints it straight behind the path; an
// encoding without a case adds nothing to the line.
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

// The text as the player reads it: its lines one under the other, the first behind the lead, the
// others behind blanks as wide as the lead.
void PrintShown(const std::string& lead, const std::string& text) {
    // Without this case the loop would print the lead with nothing behind it, and the player's
    // empty text could not be told from a fault of the report.
    if (text.empty()) {
        Print("%s(an empty text)\n", lead.c_str());
        return;
    }
    std::size_t start = 0;
    // The bound is <= so that a line end at the end of the text still shows the empty line it
    // opens: "a\n" prints the lead with "a", then a line of blanks. PrintLines uses < and drops
    // that last line.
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

// Indents each line that holds something by two blanks. A line end closes its line and opens no
// further one, so "a\r\n\nb\n" prints "  a", an empty line and "  b".
void PrintLines(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        // Cut before the test for an empty line below, so that a line of a CR alone counts as
        // empty too.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        Print(line.empty() ? "\n" : "  %s\n", Shown(line).c_str());
        start = end + 1;
    }
}

void PrintWhatRuns(const Inputs& in, Encoding encoding, std::int32_t keyCode) {
    Print("tamsorrel preview %s\n", TAMSORREL_VERSION);
    if (!in.place.folder.empty()) {
        Print("  folder:        %s, %s\n", Utf8(in.place.folder).c_str(), in.place.kind);
    }
    const std::string settingsFile = Utf8(in.place.settingsFile);
    if (in.hasSettings) {
        Print("  settings file: %s%s\n", settingsFile.c_str(), EncodingName(encoding));
    } else {
        Print("  settings file: none at %s, so the plugin uses its built-in values\n",
              settingsFile.c_str());
    }
    Print("  plugin:        %s, %s\n", Utf8(in.dll).c_str(), VersionOf(in.dll).c_str());
    // Three cases follow: code 0 turns the override off, a code with a key name can be held with
    // --key, and a code without a name can be held by nobody. 0 is tested first, so `aKey` matters
    // only for the other codes.
    const bool aKey = !NameOfKeyCode(keyCode).empty();
    if (!keyCode) {
        Print("  override key:  none (%s is 0), so --key holds nothing\n",
              KeyName(&PluginReading::QuestItemOverrideKey));
    } else {
        Print("  override key:  %s%s%s\n", CodeAndKey(keyCode).c_str(), aKey ? ", " : ": ",
              aKey ? (in.options.key ? "held (--key)" : "not held (--key holds it)")
                   : "never held, not even with --key");
    }
    Print("  texts:         shown in %s\n", CodePageName().c_str());
}

void PrintFindings(const Inputs& in, const Findings& findings) {
    // With neither a settings file nor a warning, nothing is printed here: "No warnings" would
    // speak of a file that is not there. A warning gets its heading even without a file.
    if (in.hasSettings || !findings.warnings.empty()) {
        Print(findings.warnings.empty() ? "\nNo warnings about the settings file.\n"
                                        : "\nWarnings about the settings file:\n");
    }
    for (const std::string& warning : findings.warnings) {
        Print("  %s\n", warning.c_str());
    }
    const std::string& otherwise = findings.wineReadsOtherwise;
    // The text is printed as it stands, with an empty line before it; no line end is added, so it
    // must bring its own.
    Print("%s%s", otherwise.empty() ? "" : "\n", otherwise.c_str());
    FlushOutput();
}

// One refusal as the player sees it; with random choice on, each message of the pool in turn.
void PrintRefusal(std::size_t i, const PluginRunResult& result, const PluginReading& reading) {
    // The refusals come in pairs, one pair for each sample item: 4 is the third item at site A, 5
    // the same item at site B.
    const Refusal& refusal = result.refusals[i];
    const std::string lead =
        std::string("       site ") + (i % 2 ? "B" : "A") + "  " + refusal.label;
    // A text that the plugin did not compose is shown once, even with random choice on, because it
    // does not come from a message of the pool.
    if (!result.random || !refusal.composed) {
        PrintShown(lead, refusal.text);
        return;
    }
    // `filled` runs parallel to the pool, and each list in it that is not empty parallel to
    // `result.refusals`: the same index must mean the same message and the same refusal. An empty
    // list stands for a copy that did not load, so it must be tested before [i] is used.
    for (std::size_t entry = 0; entry < result.filled.size(); ++entry) {
        const std::string text = result.filled[entry].empty()
                                     ? "(this copy of the plugin did not load)"
                                     : result.filled[entry][i].text;
        // Only the first message carries the lead; the others get blanks of the same width, so
        // that the keys of the pool stand one under the other.
        PrintShown((entry == 0 ? lead : std::string(lead.size(), ' ')) + reading.pool[entry].key +
                       "  ",
                   text);
    }
}

void PrintWhatThePlayerSees(const Inputs& in, const Findings& findings,
                            const PluginRunResult& result, const PluginReading& reading) {
    if (!findings.wineReadsOtherwise.empty()) {
        Print("\nBelow is Windows' reading, the game's: the plugin ran on the settings as Windows "
              "reads them, because Wine's reader, on which this preview runs, reads them "
              "otherwise.\n");
    }
    // `accepted` tells which call said no: when it is true, the query went well and the load
    // failed. No refusals are shown after that.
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
        // The item's heading comes before its site A only: i = 4 prints "3." and samples[2], i = 5
        // prints no heading. There must be a sample for every two refusals.
        if (i % 2 == 0) {
            Print("  %u. %s\n", static_cast<unsigned>(i / 2 + 1),
                  Shown(result.samples[i / 2]).c_str());
        }
        PrintRefusal(i, result, reading);
    }
    // These remarks go by the codes the plugin asked about during the run, not by the settings.
    // The empty list is ruled out first because back() needs an element; when several codes were
    // asked about, the last one decides. A code with a key name gets no remark.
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

} // namespace

void PrintReport(const Inputs& in, Encoding encoding, const PluginReading& reading,
                 const Findings& findings, const PluginRunResult& result) {
    PrintWhatRuns(in, encoding, reading.QuestItemOverrideKey);
    PrintFindings(in, findings);
    PrintWhatThePlayerSees(in, findings, result, reading);
    PrintThePluginsLog(result);
}

} // namespace preview
