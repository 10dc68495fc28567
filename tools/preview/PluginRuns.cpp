// The runs of PluginRuns.h.
#include "PluginRuns.h"

#include <vector>

#include "CodePages.h"
#include "FileAccess.h"
#include "LogPath.h"
#include "PluginProcess.h"
#include "Settings.h"
#include "SettingsFile.h"

namespace preview {
namespace {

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

// A key's line of a settings file written in UTF-16, so that every character of its value comes
// back as it was read.
std::wstring KeyLine(std::string_view name, const std::wstring& value) {
    return FromCodePage(name) + L"=" + value + L"\r\n";
}

std::wstring SectionLine(std::string_view name) {
    return L"[" + FromCodePage(name) + L"]\r\n";
}

std::string AsUtf16File(const std::wstring& lines) {
    const std::wstring text = L"\xFEFF" + lines;
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// The settings file of one message of the pool: that message as the template.
std::string OneMessageSettings(const PoolEntry& entry) {
    return AsUtf16File(SectionLine(MainSection) + KeyLine(KeyName(&PluginReading::Message),
                                                          AsValue(FromCodePage(entry.text))));
}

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

} // namespace

std::string SettingsFileOf(const PluginReading& reading) {
    std::wstring lines = SectionLine(MainSection);
    for (const MainKey<std::string>& key : MainKeys<std::string>) {
        switch (key.kind) {
        case SettingKind::Text:
            lines += KeyLine(key.name, AsValue(FromCodePage(reading.*key.text)));
            break;
        case SettingKind::KeyCode:
            lines += KeyLine(key.name, std::to_wstring(reading.*key.keyCode));
            break;
        case SettingKind::Flag:
            lines += KeyLine(key.name, reading.*key.flag ? L"1" : L"0");
            break;
        }
    }
    lines += SectionLine(PoolSection);
    for (const PoolEntry& entry : reading.pool) {
        lines += KeyLine(entry.key, AsValue(FromCodePage(entry.text)));
    }
    return AsUtf16File(lines);
}

bool RunThePlugin(const Inputs& in, const std::string* settings, const ScratchFolder& scratch,
                  const PluginReading& reading, PluginRunResult& result, std::string& error) {
    const RunFolders run = MainRun(scratch.ansi);
    if (!PrepareRun(run, settings, in.dll, error)) {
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

} // namespace preview
