// What passes between the preview and the process of its own in which it runs the plugin (the
// same program, started with an argument of its own). The watch is memory that both share: the
// preview writes there what to run, the run writes there which call into the plugin is under way
// and, when the plugin crashes, where. The outcome, what the plugin's calls gave, comes back in a
// file of the scratch folder.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

namespace preview {

// The argument that makes the program the run of the plugin, followed by the watch's handle.
inline constexpr const wchar_t* PluginRunArgument = L"--plugin-run";

// How the run of the plugin ends when it does not end well: the plugin crashed (the watch says
// where), or the run itself failed (the watch says why).
inline constexpr DWORD RunCrashed = 0xC0DE0001;
inline constexpr DWORD RunFailed = 0xC0DE0002;

struct RunWatch {
    // What the preview asks for: the scratch folder in the ANSI code page, whether the player holds
    // the override key, and the keys of the pool messages to fill in, each behind a blank.
    char scratch[MAX_PATH + 1];
    LONG holdKeys;
    char poolKeys[1024];

    // What the run is doing: the call into the plugin under way, while inCall is 1, since the
    // moment of GetTickCount in callStart.
    volatile LONG inCall;
    volatile DWORD callStart;
    char call[256]; // in UTF-8, such as "SKSEPlugin_Load"

    // Where the plugin crashed: the address, and the module that holds it (none: a base of 0).
    volatile LONG crashed;
    std::uintptr_t crashAddress, moduleBase;
    wchar_t module[MAX_PATH];

    char failure[1024]; // why the run itself failed, in UTF-8
};

// Copies the text into a field of the watch, cut to fit.
template <std::size_t Size> void Put(char (&field)[Size], const std::string& text) {
    const std::size_t length = std::min(text.size(), Size - 1);
    text.copy(field, length);
    field[length] = '\0';
}

// One refusal as the player sees it.
struct Refusal {
    std::string label; // how it was shown, padded
    std::string text;
    bool composed; // the plugin's own text, not the fallback, an override or nothing
};

// What the plugin's calls gave.
struct RunOutcome {
    DWORD loadError = 0;      // why Windows could not load the copy; 0 when it did
    bool entryPoints = false; // it exports SKSEPlugin_Query and SKSEPlugin_Load
    bool accepted = false, loaded = false;
    std::vector<std::string> samples; // what each sample item is, for the reader
    std::vector<Refusal> refusals;    // each sample item's at site A, then at site B
    std::vector<int> keysAsked;       // the key codes the plugin asked about, in turn
    // With random choice on, the refusals of each message of the pool; none for a copy that did
    // not load.
    std::vector<std::vector<Refusal>> filled;
};

std::string OutcomeFile(const std::string& scratch);
bool WriteOutcome(const std::wstring& path, const RunOutcome& outcome);
// False when the file is missing or incomplete.
bool ReadOutcome(const std::wstring& path, RunOutcome& outcome);

} // namespace preview
