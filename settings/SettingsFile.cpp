#include "SettingsFile.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <windows.h>

#include "DebugLog.h"
#include "FormatText.h"
#include "MessageDraw.h"
#include "Settings.h"

namespace {

// Relative to the current folder, which is the game's folder.
constexpr const char* SettingsPath = "Data\\SKSE\\Plugins\\tamsorrel.ini";
constexpr const char* MainSection = "Main";
constexpr const char* PoolSection = "Random Messages";
constexpr int PoolKeys = 99;

// One text value, cut by the reader to its first 599 bytes.
struct TextValue {
    char text[MaxSettingLength + 1];
};

TextValue ReadText(const char* section, const char* key, const char* fallback) {
    TextValue value;
    GetPrivateProfileStringA(section, key, fallback, value.text, sizeof value.text, SettingsPath);
    return value;
}

bool ReadFlag(const char* key, bool current) {
    return GetPrivateProfileIntA(MainSection, key, current ? 1 : 0, SettingsPath) != 0;
}

} // namespace

void LoadSettings() {
    Settings.Message = ReadText(MainSection, "Message", Settings.Message.c_str()).text;
    Settings.FallbackMessage =
        ReadText(MainSection, "FallbackMessage", Settings.FallbackMessage.c_str()).text;
    Settings.QuestItemOverrideKey = static_cast<std::int32_t>(
        std::strtol(ReadText(MainSection, "QuestItemOverrideKey", "0").text, nullptr, 0));
    Settings.DetailedLog = ReadFlag("DetailedLog", Settings.DetailedLog);
    Settings.ShowMessageBox = ReadFlag("ShowMessageBox", Settings.ShowMessageBox);
    Settings.PickRandomMessage = ReadFlag("PickRandomMessage", Settings.PickRandomMessage);

    if (Settings.PickRandomMessage) {
        SeedMessageDraw(static_cast<std::uint32_t>(std::time(nullptr)));
        LoadMessagePool();
        if (MessagePool.empty()) {
            LogMessage("ERROR: Unable to load messages! Setting PickRandomMessage = 0!");
            Settings.PickRandomMessage = false;
        }
    }
}

void LoadMessagePool() {
    for (int n = 1; n <= PoolKeys; ++n) {
        char key[16];
        FormatText(key, sizeof key, "Message%02d", n);
        const TextValue value = ReadText(PoolSection, key, "");
        if (value.text[0] != '\0') {
            MessagePool.emplace_back(value.text);
        }
    }
}

void LogSettings() {
    LogMessage("== Settings ==");
    LogMessage("Message = '%s'", Settings.Message.c_str());
    LogMessage("FallbackMessage = '%s'", Settings.FallbackMessage.c_str());
    LogMessage("QuestItemOverrideKey = 0x%x", static_cast<unsigned>(Settings.QuestItemOverrideKey));
    LogMessage("DetailedLog = %d", Settings.DetailedLog ? 1 : 0);
    LogMessage("ShowMessageBox = %d", Settings.ShowMessageBox ? 1 : 0);
    LogMessage("PickRandomMessage = %d", Settings.PickRandomMessage ? 1 : 0);
    if (Settings.PickRandomMessage) {
        LogMessage("Random Messages Loaded: %d", static_cast<int>(MessagePool.size()));
    }
    LogMessage("==============");
}
