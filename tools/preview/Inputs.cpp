// The inputs of Inputs.h: the settings file first, then the plugin.
#include "Inputs.h"

#include <windows.h>

#include "CodePages.h"
#include "FileAccess.h"

namespace preview {
namespace {

// Where the path leads, and the settings file's bytes when there is one.
bool ReadSettingsFile(Inputs& in, std::string& error) {
    if (!FindPlace(in.options.path, in.place, error)) {
        return false;
    }
    const std::string settingsFile = Utf8(in.place.settingsFile);
    in.hasSettings = Exists(in.place.settingsFile);
    if (in.hasSettings && IsFolder(in.place.settingsFile)) {
        error = settingsFile + " is a folder, not a settings file";
        return false;
    }
    if (in.hasSettings && !ReadWhole(in.place.settingsFile, in.settingsText)) {
        const DWORD code = GetLastError();
        error = "cannot read the settings file " + settingsFile + ": " + ReadProblem(code);
        return false;
    }
    return true;
}

// The plugin's file: the one named by --dll, or the one beside the settings file; false when it
// is missing, cannot be read or is no 32-bit DLL.
bool FindPlugin(Inputs& in, std::string& error) {
    const std::wstring& named = in.options.dll;
    in.dll = FullPath(named.empty() ? in.place.pluginFolder + L"\\tamsorrel.dll" : named);
    const std::string dll = Utf8(in.dll);
    if (!Exists(in.dll)) {
        error = "no plugin at " + dll +
                (named.empty() ? ": install the mod there, or name the plugin with --dll" : "");
        return false;
    }
    if (IsFolder(in.dll)) {
        error = dll + " is a folder, not the plugin";
        return false;
    }
    if (std::string head; !ReadHead(in.dll, 1, head)) {
        const DWORD code = GetLastError();
        error = "cannot read the plugin " + dll + ": " + ReadProblem(code);
        return false;
    }
    if (const std::string problem = DllProblem(in.dll); !problem.empty()) {
        error = dll + " " + problem + "; name tamsorrel.dll with --dll";
        return false;
    }
    return true;
}

} // namespace

bool FindInputs(Inputs& in, std::string& error) {
    return ReadSettingsFile(in, error) && FindPlugin(in, error);
}

} // namespace preview
