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

// One text value, cut by the reader to its first 599 bytes.
struct TextValue {
    char text[MaxSettingLength + 1];
};

TextValue ReadText(const char* section, const char* key, const char* fallback) {
    TextValue value;
    GetPrivateProfileStringA(section, key, fallback, value.text, sizeof value.text,
                             SettingsFilePath);
    return value;
}

// A text of the Main section, read with the setting's current value as the default; false when
// memory for it ran out.
bool ReadTextSetting(const char* key, ByteString& setting) {
    const TextValue value = ReadText(MainSection, key, setting.c_str());
    return setting.Assign(value.text);
}

bool ReadFlag(const char* key, bool current) {
    return GetPrivateProfileIntA(MainSection, key, current ? 1 : 0, SettingsFilePath) != 0;
}

} // namespace

bool LoadSettings() {
    if (!ReadTextSetting(MessageKey, Settings.Message) ||
        !ReadTextSetting(FallbackMessageKey, Settings.FallbackMessage)) {
        return false;
    }
    Settings.QuestItemOverrideKey = static_cast<std::int32_t>(
        std::strtol(ReadText(MainSection, QuestItemOverrideKeyKey, "0").text, nullptr, 0));
    Settings.DetailedLog = ReadFlag(DetailedLogKey, Settings.DetailedLog);
    Settings.ShowMessageBox = ReadFlag(ShowMessageBoxKey, Settings.ShowMessageBox);
    Settings.PickRandomMessage = ReadFlag(PickRandomMessageKey, Settings.PickRandomMessage);

    if (Settings.PickRandomMessage) {
        SeedMessageDraw(static_cast<std::uint32_t>(std::time(nullptr)));
        if (!LoadMessagePool()) {
            return false;
        }
        if (MessagePool.empty()) {
            LogMessage("ERROR: Unable to load messages! Setting PickRandomMessage = 0!");
            Settings.PickRandomMessage = false;
        }
    }
    return true;
}

bool LoadMessagePool() {
    for (int n = 1; n <= PoolKeys; ++n) {
        char key[16];
        FormatText(key, sizeof key, PoolKeyFormat, n);
        const TextValue value = ReadText(PoolSection, key, "");
        if (value.text[0] != '\0' && !MessagePool.Append(value.text)) {
            return false;
        }
    }
    return true;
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
