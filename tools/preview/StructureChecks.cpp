// The checks of StructureChecks.h.
#include "StructureChecks.h"

#include <algorithm>
#include <map>
#include <vector>

#include "CodePages.h"
#include "PluginReading.h"
#include "PoolChecks.h"
#include "Settings.h"
#include "SettingsFile.h"
#include "Spelling.h"
#include "TextChecks.h"

namespace preview {
namespace {

// The names that the plugin asks for, in the characters that the reader compares.
const std::wstring& MainName() {
    static const std::wstring name = FromCodePage(MainSection);
    return name;
}

const std::wstring& PoolSectionName() {
    static const std::wstring name = FromCodePage(PoolSection);
    return name;
}

// The names of the Main section's keys, among which a misspelt key finds the one it means.
std::vector<std::string_view> MainKeyNames() {
    std::vector<std::string_view> names;
    for (const MainKey<std::string>& key : MainKeys<std::string>) {
        names.push_back(key.name);
    }
    return names;
}

bool IsMainKey(std::wstring_view name) {
    static const std::vector<std::wstring> keys = [] {
        std::vector<std::wstring> wide;
        for (const MainKey<std::string>& key : MainKeys<std::string>) {
            wide.push_back(FromCodePage(key.name));
        }
        return wide;
    }();
    return std::any_of(keys.begin(), keys.end(),
                       [&](const std::wstring& key) { return SameIniName(name, key); });
}

// A line that holds no key: a known key without '=', or a line that is nothing to the reader.
// (A line that starts with [ is a section header to Windows, with or without its ].)
void CheckLineWithoutKey(const IniKey& key, bool known, Warnings& warnings) {
    if (known) {
        const std::string text = ToCodePage(key.name);
        warnings.Add(key.line, text +
                                   " has no =: the plugin reads no value for it and keeps its "
                                   "built-in value, whatever a later " +
                                   text + " says");
    } else {
        warnings.Add(key.line, "neither a section, a key nor a comment: the plugin ignores it",
                     Kind::NoKeyLine);
    }
}

bool StartsWithHash(const IniKey& key) {
    return !key.name.empty() && key.name[0] == L'#';
}

void HashLine(const IniKey& key, Warnings& warnings) {
    if (warnings.Full(Kind::HashLine)) {
        warnings.Count(Kind::HashLine);
        return;
    }
    warnings.Add(key.line,
                 std::string("# starts no comment, only ; does: the plugin takes this line for ") +
                     (key.hasValue ? "a key (" + ToCodePage(key.name) + ")" : "nothing") +
                     " and ignores it; start it with ; instead",
                 Kind::HashLine);
}

// The first key of each name in a section, which is the one that counts.
using FirstKeys = std::map<std::string, const IniKey*>;

// The kind of warning that a key of a known section gets, if any.
std::optional<Kind> KindOfKey(const IniKey& key, bool main, bool known, bool misplaced,
                              const IniKey* firstOfName) {
    if (misplaced) {
        return Kind::PoolKeyInMain;
    }
    if (!key.hasValue) {
        return known && !firstOfName ? Kind::Seen : Kind::NoKeyLine;
    }
    if (!known) {
        return main ? Kind::UnknownKey : Kind::UnreadPoolKey;
    }
    if (firstOfName) {
        return Kind::KeyGivenAgain;
    }
    return std::nullopt; // a key that the plugin reads: its value is checked
}

void CheckSectionKey(const IniKey& key, bool main, bool pool, FirstKeys& read, Warnings& warnings) {
    if (StartsWithHash(key)) {
        HashLine(key, warnings);
        return;
    }
    const bool known = main ? IsMainKey(key.name) : PoolNumber(key.name) >= 1;
    const bool misplaced = !known && main && PoolNumber(key.name) >= 1;
    const IniKey* unread = nullptr;
    const IniKey*& firstOfName = known ? read[LowerCase(ToCodePage(key.name))] : unread;
    const std::optional<Kind> kind = KindOfKey(key, main, known, misplaced, firstOfName);
    // The name as the warnings quote it, made only for a warning that is shown.
    const auto keyName = [&key] { return ToCodePage(key.name); };
    if (kind && warnings.Full(*kind)) {
        warnings.Count(*kind);
    } else if (misplaced) {
        warnings.Add(key.line,
                     keyName() + " belongs in " + PoolName() + ": in [" + MainSection +
                         "] the plugin ignores it",
                     *kind);
    } else if (!key.hasValue) {
        CheckLineWithoutKey(key, known && !firstOfName, warnings);
    } else if (!known) {
        warnings.Add(key.line,
                     main ? "unknown key " + keyName() + " in [" + MainSection +
                                "]: the plugin ignores it" + Suggestion(keyName(), MainKeyNames())
                          : UnreadPoolKey(keyName()),
                     *kind);
    } else if (firstOfName) {
        warnings.Add(key.line,
                     keyName() + " is given again: the plugin reads it from line " +
                         std::to_string(firstOfName->line) + " only",
                     *kind);
    } else if (pool) {
        CheckText(key, keyName(), true, warnings);
    }
    if (known && !firstOfName) {
        firstOfName = &key;
    }
}

// A header without ]: Windows takes it for one all the same, up to the end of the line.
void WarnOfHeaderWithoutBracket(const IniFile& file, std::size_t s, bool known,
                                Warnings& warnings) {
    const IniSection& section = file.sections[s];
    const std::string name = ToCodePage(section.name);
    if (known) {
        warnings.Add(section.line, "[" + name + " has no closing ]: the game takes it for [" +
                                       name + "] all the same; close it with ]");
        return;
    }
    const std::string above = s > 1 ? "[" + ToCodePage(file.sections[s - 1].name) + "]" : "";
    warnings.Add(section.line,
                 "[" + name +
                     " has no closing ]: the game takes it for a section header all the "
                     "same, of the unknown section [" +
                     name + "], and reads none of the keys below it" +
                     (above.empty() ? "" : ", which no longer belong to " + above) +
                     "; start the line with ; to make it a comment",
                 Kind::UnknownSection);
}

} // namespace

std::optional<std::string> NoSettingsFile(const IniFile& file) {
    if (file.holdsNul) {
        return "the file holds NUL bytes, as no text file does: is it the settings file? The "
               "plugin reads what it can of it (see its log below)";
    }
    if (file.sections.size() == 1 && !file.sections[0].keys.empty() &&
        file.encoding != Encoding::Utf8WithMark) {
        return "the file holds no section header such as [" + std::string(MainSection) +
               "]: the plugin reads nothing from it";
    }
    return std::nullopt;
}

void CheckKeysOutsideSections(const IniFile& file, const MarkOnLine1& mark, Warnings& warnings) {
    for (const IniKey& key : file.sections[0].keys) {
        if (StartsWithHash(key)) {
            HashLine(key, warnings);
        } else if (mark.hidesSection || (mark.hidesNothing && key.line == 1)) {
            continue;
        } else if (warnings.Full(key.hasValue ? Kind::OutsideSection : Kind::NoKeyLine)) {
            warnings.Count(key.hasValue ? Kind::OutsideSection : Kind::NoKeyLine);
        } else if (!key.hasValue) {
            CheckLineWithoutKey(key, false, warnings);
        } else {
            warnings.Add(key.line, "key outside any section: the plugin never reads it",
                         Kind::OutsideSection);
        }
    }
}

void CheckSection(const IniFile& file, std::size_t s, Warnings& warnings) {
    const IniSection& section = file.sections[s];
    const IniSection& first = file.sections[section.first];
    const bool main = SameIniName(section.name, MainName());
    const bool pool = SameIniName(section.name, PoolSectionName());
    const Kind kind = &first != &section ? Kind::SectionGivenAgain
                      : !main && !pool   ? Kind::UnknownSection
                                         : Kind::Seen;
    if (warnings.Full(kind)) {
        warnings.Count(kind);
        return;
    }
    const std::string name = ToCodePage(section.name);
    if (&first != &section) {
        warnings.Add(section.line,
                     "[" + name + "] is given again: the plugin reads only the one on line " +
                         std::to_string(first.line) + ", never the keys below this one",
                     kind);
        return;
    }
    if (!section.closed) {
        WarnOfHeaderWithoutBracket(file, s, main || pool, warnings);
    }
    if (!main && !pool) {
        const char* knownSections[] = {MainSection, PoolSection};
        if (section.closed) {
            warnings.Add(section.line,
                         "unknown section [" + name + "]: the plugin reads only [" + MainSection +
                             "] and " + PoolName() + Suggestion(name, knownSections, "[", "]"),
                         kind);
        }
        return;
    }
    FirstKeys read;
    for (const IniKey& key : section.keys) {
        CheckSectionKey(key, main, pool, read, warnings);
    }
}

} // namespace preview
