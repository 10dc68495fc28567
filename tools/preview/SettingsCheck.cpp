// The checks of a settings file in their order: the file as a whole, its lines, then the values
// that the plugin reads.
#include "SettingsCheck.h"

#include <optional>

#include "EncodingChecks.h"
#include "KeyChecks.h"
#include "PluginReading.h"
#include "PoolChecks.h"
#include "StructureChecks.h"
#include "TextChecks.h"
#include "Warnings.h"

namespace preview {
namespace {

// Each value of the Main section that the plugin reads, checked by its kind.
void CheckMainValues(const IniFile& file, const PluginReading& reading, Warnings& warnings) {
    for (const MainKey<std::string>& key : MainKeys<std::string>) {
        const IniKey* given = FindKey(file, MainSection, key.name);
        if (!given || !given->hasValue) {
            continue;
        }
        switch (key.kind) {
        case SettingKind::Text:
            // Placeholders are replaced in the template alone.
            CheckText(*given, key.name, key.text == &MainSettings<std::string>::Message, warnings);
            CheckEmptyText(*given, key.name, reading.*key.text, warnings);
            break;
        case SettingKind::KeyCode:
            CheckOverrideKey(*given, key.name, warnings);
            break;
        case SettingKind::Flag:
            CheckFlag(*given, warnings);
            break;
        }
    }
}

} // namespace

std::vector<std::string> CheckSettings(const IniFile& file) {
    // A file that the game cannot read as a settings file at all gets one warning, not one per
    // line.
    if (std::optional<std::string> warning = UnreadableEncoding(file)) {
        return {*warning};
    }
    if (std::optional<std::string> warning = NoSettingsFile(file)) {
        return {*warning};
    }
    Warnings warnings;
    const MarkOnLine1 mark = ReadMarkOnLine1(file);
    if (mark.present) {
        WarnOfMark(mark, warnings);
    }
    CheckKeysOutsideSections(file, mark, warnings);
    for (std::size_t s = 1; s < file.sections.size(); ++s) {
        CheckSection(file, s, warnings);
    }
    const PluginReading reading = ReadAsThePlugin(file);
    CheckMainValues(file, reading, warnings);
    CheckPoolUse(file, reading, warnings);
    return WarningTexts(warnings);
}

} // namespace preview
