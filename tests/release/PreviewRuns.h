// The preview run as a mod author on Windows runs it, for the preview's tests: the program from
// its unpacked archive, by its name, from its folder, with a temporary folder of the test's own,
// and what it printed; with checks that it leaves the folders it is given as they were and removes
// its scratch folder.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "PreviewCases.h"

namespace preview_runs {

// How a run ended: its exit code, and what it wrote to standard output and error.
struct PreviewRun {
    DWORD exitCode = 0;
    std::string out, err;
};

// The folder of a test's runs: the places that the preview is given lie in "given", its
// temporary folder is "temp", and what it prints goes into files beside them.
struct RunFolder {
    std::string root, given, temp;
};

// A run of the preview under way, with its standard output and error in files.
struct StartedPreview {
    std::string commandLine, outPath, errPath;
    HANDLE process = nullptr, out = nullptr, err = nullptr;
};

// What the run folder's temporary folder holds after a run: what it held before, nothing (the run
// removed what earlier runs left there), or what another run at the same time makes of it.
enum class TempAfter { AsBefore, Empty, NotChecked };

// How the preview is run: the folder below the run folder's temporary folder that is its own
// temporary folder (a user's folder), and how the first argument is written.
struct HowRun {
    std::string tempName = {};
    preview_cases::Quoting quoting = preview_cases::Quoting::InQuotes;
    bool makeTemp = true;           // false: the temporary folder does not exist
    std::size_t tempPathLength = 0; // its path, when not 0, made this long
    TempAfter tempAfter = TempAfter::AsBefore;
};

// The unpacked archives, the preview's and the mod's, and the plugin of the mod, as the ANSI
// functions take them wherever the checkout lies.
extern const std::string PreviewFolder, ModFolder, ModDll;

// Paths are UTF-8 here, as the cases write them, and UTF-16 for Windows' wide functions: a
// folder may hold characters of any language.
std::wstring Wide(const std::string& text);
// Writes the file, with the folders on the way.
void WriteAt(const std::string& path, const std::string& bytes);

RunFolder MakeRunFolder();

// Starts the command line in the folder that "tamsorrel-preview.exe" was unpacked into, as a
// command typed there does, with its standard output and error in files that start with capture.
StartedPreview StartPreview(const std::string& commandLine, const std::string& capture);
// Waits for the run to end; one that is still running after 120 s is ended, and the test fails.
PreviewRun WaitForPreview(const StartedPreview& started);
PreviewRun StartAndWait(const std::string& commandLine, const std::string& capture);

// Sets TMP and TEMP for the programs that the test starts meanwhile; hands back what they were.
std::pair<std::wstring, std::wstring> UseTemp(const std::string& temp);
void RestoreTemp(const std::pair<std::wstring, std::wstring>& before);

// The preview's command line, each argument in quotes.
std::string CommandLine(const std::vector<std::string>& arguments, preview_cases::Quoting quoting);

// Runs the preview on the arguments with its temporary folder in the run folder, and checks that
// it writes nothing into the folders it is given (the settings file and the plugin among them)
// and removes its scratch folder again.
PreviewRun RunPreview(const RunFolder& folder, const std::string& capture,
                      const std::vector<std::string>& arguments, const HowRun& how = {});

// The first of the fragments that the text does not hold in the given order, or empty.
std::string MissingInOrder(const std::string& text, const std::vector<std::string>& fragments);

} // namespace preview_runs
