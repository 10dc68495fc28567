#include "SettingsCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>

#include "NoticeText.h"
#include "Settings.h"
#include "SettingsFile.h"

namespace preview {
namespace {

struct Warning {
    int line; // 0: none
    std::string text;
};

// The warnings of one file. Only the first few hundred of a huge file are kept; all are counted.
struct Warnings {
    std::vector<Warning> kept;
    std::size_t count = 0;
    bool keepAll = false;

    // The warnings about lines come in the order of the lines; those about the values that the
    // plugin reads come last, are few and are never left out (keepAll).
    void Add(int line, std::string text) {
        if (++count <= 4 * MaxWarnings || keepAll) {
            kept.push_back({line, std::move(text)});
        }
    }
    // Whether a further warning about a line would be left out: then it is only counted.
    bool Full() const { return count >= 4 * MaxWarnings && !keepAll; }
};

std::string Narrow(std::wstring_view text) {
    return ToCodePage(text);
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string Trim(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(start, text.find_last_not_of(" \t") - start + 1));
}

// Lower case, without blanks, underscores and hyphens: how near a name is meant.
std::string Squeezed(std::string_view text) {
    std::string squeezed;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '_' && c != '-') {
            squeezed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return squeezed;
}

std::size_t Distance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Within two edits of each other; names of very different lengths are not compared at all.
bool Near(const std::string& a, const std::string& b) {
    const std::size_t longer = std::max(a.size(), b.size());
    const std::size_t shorter = std::min(a.size(), b.size());
    return longer - shorter <= 2 && longer <= 64 && Distance(a, b) <= 2;
}

// " (did you mean X?)" for a name close to one of the known ones.
template <typename Names>
std::string Suggestion(const std::string& name, const Names& known, const char* before = "",
                       const char* after = "") {
    for (const std::string_view candidate : known) {
        if (Near(Squeezed(name), Squeezed(candidate))) {
            return std::string(" (did you mean ") + before + std::string(candidate) + after + "?)";
        }
    }
    return {};
}

// The names of the two keys that the warnings name in particular: the template, and the flag of
// random choice.
constexpr const char* TemplateKey = KeyName(&MainSettings<std::string>::Message);
constexpr const char* RandomChoiceKey = KeyName(&MainSettings<std::string>::PickRandomMessage);

const std::string PoolName = std::string("[") + PoolSection + "]";

std::string PoolKey(int n) {
    char key[16];
    std::snprintf(key, sizeof key, PoolKeyFormat, n);
    return key;
}

std::string PoolRange() {
    return PoolKey(1) + " to " + PoolKey(PoolKeys);
}

// The number of a pool key the plugin reads (Message01 to Message99), else 0.
int PoolNumber(const std::string& name) {
    static const std::string first = PoolKey(1);
    static const std::string stem = Lower(first.substr(0, first.size() - 2));
    if (name.size() != first.size() || Lower(name).compare(0, stem.size(), stem) != 0 ||
        !std::isdigit(static_cast<unsigned char>(name[stem.size()])) ||
        !std::isdigit(static_cast<unsigned char>(name[stem.size() + 1]))) {
        return 0;
    }
    const int n = std::atoi(name.c_str() + stem.size());
    return n >= 1 && n <= PoolKeys && Lower(PoolKey(n)) == Lower(name) ? n : 0;
}

// Why a key of the pool section is never read.
std::string UnreadPoolKey(const std::string& name) {
    const std::string stem = Lower(PoolKey(1)).substr(0, PoolKey(1).size() - 2);
    const std::string lower = Lower(name);
    const std::string digits = lower.size() > stem.size() ? lower.substr(stem.size()) : "";
    const bool numbered = lower.compare(0, stem.size(), stem) == 0 && !digits.empty() &&
                          digits.find_first_not_of("0123456789") == std::string::npos;
    const std::string range = PoolRange();
    if (!numbered) {
        return "unknown key " + name + " in " + PoolName + ": the plugin reads only " + range;
    }
    if (digits.size() == 1 && digits != "0") {
        return name + " is never read: pool keys have two digits, write " +
               PoolKey(std::atoi(digits.c_str()));
    }
    return name + " is never read: the plugin reads " + range + " only";
}

std::string Hex(long code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02lX", static_cast<unsigned long>(code));
    return text;
}

// The placeholder that an unclosed brace starts to spell, if any: the longest one whose name the
// text after the brace begins with, in any case and spacing.
std::string_view Unclosed(std::string_view rest) {
    std::string_view intended;
    for (const std::string_view placeholder : Placeholders) {
        const std::string name = Squeezed(placeholder.substr(1, placeholder.size() - 2));
        if (Squeezed(rest).compare(0, name.size(), name) == 0 &&
            placeholder.size() > intended.size()) {
            intended = placeholder;
        }
    }
    return intended;
}

// Placeholders, cut values, stray comments and characters that the code page cannot hold in a
// text value.
void CheckText(const IniKey& key, const std::string& label, bool expands, Warnings& warnings) {
    bool lost = false;
    const std::string value = ToCodePage(Unquoted(key.value), &lost);
    for (std::size_t open = value.find('{'); open != std::string::npos;
         open = value.find('{', open + 1)) {
        const std::size_t close = value.find_first_of("{}", open + 1);
        if (close == std::string::npos || value[close] != '}') {
            const std::string_view rest =
                std::string_view(value).substr(open + 1, close - open - 1);
            const std::string_view intended = Unclosed(rest);
            if (!intended.empty()) {
                // As much of the text as spells the placeholder.
                const std::size_t spelt = Squeezed(intended).size() - 2;
                std::size_t length = 0;
                while (Squeezed(rest.substr(0, length)).size() < spelt) {
                    ++length;
                }
                warnings.Add(key.line, "{" + std::string(rest.substr(0, length)) + " in " + label +
                                           " has no closing }: it is shown as written; write " +
                                           std::string(intended));
            }
            continue;
        }
        const std::string group = value.substr(open, close - open + 1);
        std::string_view intended, near;
        bool exact = false;
        for (const std::string_view placeholder : Placeholders) {
            if (group == placeholder) {
                exact = true;
                intended = placeholder;
            } else if (Squeezed(group) == Squeezed(placeholder)) {
                intended = placeholder;
            } else if (Near(Squeezed(group), Squeezed(placeholder))) {
                near = placeholder;
            }
        }
        if (!expands && !intended.empty()) {
            warnings.Add(key.line, group + " in " + label +
                                       " is shown as written: placeholders are replaced only in " +
                                       TemplateKey + " and in " + PoolName);
        } else if (expands && !intended.empty() && !exact) {
            warnings.Add(key.line, group + " in " + label +
                                       " is shown as written: placeholders must match exactly, "
                                       "write " +
                                       std::string(intended));
        } else if (expands && intended.empty()) {
            warnings.Add(key.line,
                         group + " in " + label + " is no placeholder and is shown as " +
                             "written" +
                             (near.empty() ? "" : " (did you mean " + std::string(near) + "?)"));
        }
    }
    if (value.find(" ;") != std::string::npos || value.find("\t;") != std::string::npos) {
        warnings.Add(key.line, "the ; in " + label +
                                   " starts no comment: everything after the = is part of the "
                                   "text");
    }
    if (value.size() > MaxSettingLength) {
        warnings.Add(key.line, label + " is " + std::to_string(value.size()) +
                                   " bytes long: the plugin keeps only its first " +
                                   std::to_string(MaxSettingLength));
    }
    if (lost) {
        warnings.Add(key.line, label +
                                   " holds characters that the code page of this Windows has no "
                                   "place for: the plugin gets ? or a look-alike for them");
    }
}

// Virtual-key codes from 0x01 to 0xFE that Windows assigns to no key.
bool Unassigned(long code) {
    return code == 0x07 || code == 0x0A || code == 0x0B || code == 0x0E || code == 0x0F ||
           (code >= 0x3A && code <= 0x40) || code == 0x5E || (code >= 0x88 && code <= 0x8F) ||
           (code >= 0x97 && code <= 0x9F) || code == 0xB8 || code == 0xB9 ||
           (code >= 0xC1 && code <= 0xDA) || code == 0xE0 || code == 0xE8;
}

// The virtual-key code of a key written by its name ("F1", "LShift", "Q"), or 0.
long KeyCodeOfName(const std::string& name) {
    static const std::map<std::string, long> Named = {
        {"shift", 0x10},      {"lshift", 0xA0},   {"leftshift", 0xA0},    {"rshift", 0xA1},
        {"rightshift", 0xA1}, {"ctrl", 0x11},     {"control", 0x11},      {"lctrl", 0xA2},
        {"leftctrl", 0xA2},   {"lcontrol", 0xA2}, {"leftcontrol", 0xA2},  {"rctrl", 0xA3},
        {"rightctrl", 0xA3},  {"rcontrol", 0xA3}, {"rightcontrol", 0xA3}, {"alt", 0x12},
        {"lalt", 0xA4},       {"leftalt", 0xA4},  {"ralt", 0xA5},         {"rightalt", 0xA5},
        {"altgr", 0xA5},      {"space", 0x20},    {"spacebar", 0x20},     {"tab", 0x09},
        {"enter", 0x0D},      {"return", 0x0D},   {"esc", 0x1B},          {"escape", 0x1B},
        {"backspace", 0x08},  {"capslock", 0x14}, {"insert", 0x2D},       {"ins", 0x2D},
        {"delete", 0x2E},     {"del", 0x2E},      {"home", 0x24},         {"end", 0x23},
        {"pageup", 0x21},     {"pgup", 0x21},     {"pagedown", 0x22},     {"pgdn", 0x22},
        {"up", 0x26},         {"down", 0x28},     {"left", 0x25},         {"right", 0x27},
    };
    const std::string key = Squeezed(name);
    if (const auto found = Named.find(key); found != Named.end()) {
        return found->second;
    }
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) {
        return std::toupper(static_cast<unsigned char>(key[0])); // letters and digits: their own
    }
    const auto numbered = [&](const char* stem, int last, long first) -> long {
        const std::size_t length = std::char_traits<char>::length(stem);
        if (key.compare(0, length, stem) != 0 || key.size() == length ||
            key.find_first_not_of("0123456789", length) != std::string::npos) {
            return 0;
        }
        const int n = std::atoi(key.c_str() + length);
        return n >= (first == 0x70 ? 1 : 0) && n <= last ? first + n - (first == 0x70 ? 1 : 0) : 0;
    };
    if (const long f = numbered("f", 24, 0x70)) {
        return f;
    }
    if (const long pad = numbered("numpad", 9, 0x60)) {
        return pad;
    }
    return numbered("num", 9, 0x60);
}

// The key code goes through strtol with base 0, as the plugin converts it.
void CheckOverrideKey(const IniKey& key, const char* label, Warnings& warnings) {
    const std::string value = Narrow(Unquoted(key.value));
    if (value.empty()) {
        return;
    }
    char* end = nullptr;
    const long code = std::strtol(value.c_str(), &end, 0);
    const std::string used = value.substr(0, static_cast<std::size_t>(end - value.c_str()));
    const std::string rest = Trim(end);
    const std::string quoted = std::string(label) + " \"" + value + "\"";
    if (used.empty()) {
        const long named = KeyCodeOfName(value);
        const std::string hint = named ? "the code of the key " + value + " is " + Hex(named)
                                       : "write the key's code, e.g. 0x51 for Q";
        warnings.Add(key.line,
                     quoted + " is no number: the plugin reads 0, no override key; " + hint);
        return;
    }
    if (!rest.empty()) {
        warnings.Add(key.line, "of " + quoted + " the plugin reads only \"" + Trim(used) +
                                   "\" and ignores the rest");
    }
    const std::string digits = Trim(used);
    const std::size_t first = digits.find_first_of("0123456789");
    if (digits.size() > first + 1 && digits[first] == '0' &&
        std::isdigit(static_cast<unsigned char>(digits[first + 1]))) {
        warnings.Add(key.line, quoted + " starts with 0, so it is read as an octal number: " +
                                   std::to_string(code) + " (" + Hex(code) + ")");
    }
    if (code == 0) {
        return;
    }
    if (code < 0x01 || code > 0xFE) {
        warnings.Add(key.line, quoted +
                                   " is no virtual-key code (they run from 0x01 to 0xFE): no such "
                                   "key is ever down, so the override never happens");
    } else if (digits.size() == 1 && digits[0] >= '1' && digits[0] <= '9') {
        warnings.Add(key.line, quoted + " is the virtual-key code " + Hex(code) + ", not the key " +
                                   digits + " on the keyboard, whose code is " + Hex(digits[0]));
    } else if (Unassigned(code)) {
        warnings.Add(key.line, quoted + " (" + Hex(code) +
                                   ") is assigned to no key: it is never down, so the override "
                                   "never happens");
    }
}

// A flag is on when its value reads as an integer other than 0; a word such as "true" reads as 0.
void CheckFlag(const IniKey* key, Warnings& warnings) {
    if (!key || !key->hasValue || Unquoted(key->value).empty()) {
        return;
    }
    const std::wstring_view value = Unquoted(key->value);
    std::size_t used = 0;
    ProfileInteger(value, used);
    const std::string quoted = Narrow(key->name) + " \"" + Narrow(value) + "\"";
    if (used == 0) {
        warnings.Add(key->line, quoted + " is no number: the plugin reads 0 (off); write 1 for on, "
                                         "0 for off");
    } else if (!Trim(Narrow(value.substr(used))).empty()) {
        warnings.Add(key->line, "of " + quoted + " the plugin reads only \"" +
                                    Trim(Narrow(value.substr(0, used))) +
                                    "\" and ignores the rest");
    }
}

// A line that holds no key: its text as the reader left it.
void CheckLineWithoutKey(const IniKey& key, bool known, Warnings& warnings) {
    const std::string text = Narrow(key.name);
    if (text[0] == '[') {
        warnings.Add(key.line, text + " has no closing ]: it opens no section, so the keys below "
                                      "it stay where they were");
    } else if (known) {
        warnings.Add(key.line, text +
                                   " has no =: the plugin reads no value for it and keeps its "
                                   "built-in value, whatever a later " +
                                   text + " says");
    } else {
        warnings.Add(key.line, "neither a section, a key nor a comment: the plugin ignores it");
    }
}

bool StartsWithHash(const IniKey& key) {
    return !key.name.empty() && key.name[0] == L'#';
}

void HashLine(const IniKey& key, Warnings& warnings) {
    warnings.Add(key.line, std::string("# starts no comment, only ; does: the plugin takes this "
                                       "line for ") +
                               (key.hasValue ? "a key (" + Narrow(key.name) + ")" : "nothing") +
                               " and ignores it; start it with ; instead");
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
    return std::any_of(std::begin(MainKeys<std::string>), std::end(MainKeys<std::string>),
                       [&](const MainKey<std::string>& key) { return SameName(name, key.name); });
}

// Windows reads a UTF-8 byte-order mark as three characters of line 1, in front of its text.
struct MarkOnLine1 {
    std::string line1;          // the text of line 1 behind the mark; empty without a mark
    bool hidesSection = false;  // line 1 is a section header, which the mark turns into none
    bool beforeComment = false; // line 1 is a comment, which the mark turns into none
};

MarkOnLine1 ReadMarkOnLine1(const IniFile& file) {
    const std::vector<IniKey>& outside = file.sections[0].keys;
    MarkOnLine1 mark;
    if (file.encoding == Encoding::Utf8WithMark && !outside.empty() && outside[0].line == 1 &&
        outside[0].name.size() > 3) {
        mark.line1 = Trim(Narrow(outside[0].name.substr(3)));
    }
    mark.hidesSection = !mark.line1.empty() && mark.line1[0] == '[';
    // A comment behind the mark is none to Windows, but it is no more harmful than one.
    mark.beforeComment = !mark.line1.empty() && mark.line1[0] == ';';
    return mark;
}

void WarnOfHiddenSection(const MarkOnLine1& mark, Warnings& warnings) {
    warnings.Add(1, "the file starts with a UTF-8 byte-order mark, which the game reads as part "
                    "of this line: to the game " +
                        mark.line1 +
                        " is no section header, so it never reads the keys below it. Save the "
                        "file without the mark (in Notepad: Save As, encoding UTF-8 or ANSI, not "
                        "UTF-8 with BOM)");
}

void CheckKeysOutsideSections(const IniFile& file, const MarkOnLine1& mark, Warnings& warnings) {
    for (const IniKey& key : file.sections[0].keys) {
        if (StartsWithHash(key)) {
            HashLine(key, warnings);
        } else if (mark.hidesSection || (mark.beforeComment && key.line == 1)) {
            continue; // the keys that the byte-order mark hides: its warning says so
        } else if (!key.hasValue) {
            CheckLineWithoutKey(key, false, warnings);
        } else {
            warnings.Add(key.line, "key outside any section: the plugin never reads it");
        }
    }
}

// The first key of each name in a section, which is the one that counts.
using FirstKeys = std::map<std::string, const IniKey*>;

void CheckSectionKey(const IniKey& key, bool main, bool pool, FirstKeys& read, Warnings& warnings) {
    if (StartsWithHash(key)) {
        HashLine(key, warnings);
        return;
    }
    const std::string keyName = Narrow(key.name);
    const bool known = main ? IsMainKey(key.name) : PoolNumber(keyName) >= 1;
    const IniKey* unread = nullptr;
    const IniKey*& firstOfName = known ? read[Lower(keyName)] : unread;
    if (warnings.Full() && !(known && !firstOfName && key.hasValue)) {
        ++warnings.count; // every other key gets one warning
        return;
    }
    if (!known && main && PoolNumber(keyName) >= 1) {
        warnings.Add(key.line, keyName + " belongs in " + PoolName + ": in [" + MainSection +
                                   "] the plugin ignores it");
    } else if (!key.hasValue) {
        CheckLineWithoutKey(key, known && !firstOfName, warnings);
    } else if (!known) {
        warnings.Add(key.line, main ? "unknown key " + keyName + " in [" + MainSection +
                                          "]: the plugin ignores it" +
                                          Suggestion(keyName, MainKeyNames())
                                    : UnreadPoolKey(keyName));
    } else if (firstOfName) {
        warnings.Add(key.line, keyName + " is given again: the plugin reads it from line " +
                                   std::to_string(firstOfName->line) + " only");
    } else if (pool) {
        CheckText(key, keyName, true, warnings);
    }
    if (known && !firstOfName) {
        firstOfName = &key;
    }
}

// A section given again, or one that the plugin does not know, gets one warning for all its keys.
void CheckSection(const IniFile& file, std::size_t s, Warnings& warnings) {
    const IniSection& section = file.sections[s];
    const std::string name = Narrow(section.name);
    const IniSection* first = nullptr;
    for (std::size_t t = 1; t <= s && !first; ++t) {
        first = SameName(file.sections[t].name, name) ? &file.sections[t] : nullptr;
    }
    const bool main = SameName(section.name, MainSection);
    const bool pool = SameName(section.name, PoolSection);
    if (first != &section) {
        warnings.Add(section.line, "[" + name + "] is given again: the plugin reads only the " +
                                       "one on line " + std::to_string(first->line) +
                                       ", never the keys below this one");
        return;
    }
    if (!main && !pool) {
        const char* knownSections[] = {MainSection, PoolSection};
        warnings.Add(section.line, "unknown section [" + name + "]: the plugin reads only [" +
                                       MainSection + "] and " + PoolName +
                                       Suggestion(name, knownSections, "[", "]"));
        return;
    }
    FirstKeys read;
    for (const IniKey& key : section.keys) {
        CheckSectionKey(key, main, pool, read, warnings);
    }
}

// The key of the Main section that the reader reads, when it has a value.
const IniKey* GivenValue(const IniFile& file, const char* name) {
    const IniKey* key = FindKey(file, MainSection, name);
    return key && key->hasValue ? key : nullptr;
}

// Each value of the Main section that the plugin reads, checked by its kind.
void CheckMainValues(const IniFile& file, const PluginReading& reading, Warnings& warnings) {
    for (const MainKey<std::string>& key : MainKeys<std::string>) {
        const IniKey* given = GivenValue(file, key.name);
        if (!given) {
            continue;
        }
        switch (key.kind) {
        case SettingKind::Text:
            // Placeholders are replaced in the template alone.
            CheckText(*given, key.name, key.text == &MainSettings<std::string>::Message, warnings);
            if ((reading.*key.text).empty()) {
                warnings.Add(given->line, std::string(key.name) +
                                              " is empty: the player sees an empty text; remove "
                                              "the line for the built-in one");
            }
            break;
        case SettingKind::KeyCode:
            CheckOverrideKey(*given, key.name, warnings);
            break;
        case SettingKind::Flag:
            CheckFlag(given, warnings);
            break;
        }
    }
}

// Random choice without messages, or messages without random choice.
void CheckPoolUse(const IniFile& file, const PluginReading& reading, Warnings& warnings) {
    const std::size_t pool = ReadPool(file).size();
    if (reading.PickRandomMessage && pool == 0) {
        warnings.Add(GivenValue(file, RandomChoiceKey)->line,
                     std::string(RandomChoiceKey) + " is on, but " + PoolName +
                         " holds no message from " + PoolRange() +
                         ": the plugin logs an error and uses " + TemplateKey);
    } else if (!reading.PickRandomMessage && pool > 0) {
        warnings.Add(FindSection(file, PoolSection)->line,
                     (pool == 1
                          ? "the message in " + PoolName + " is"
                          : "the " + std::to_string(pool) + " messages in " + PoolName + " are") +
                         " not used: " + RandomChoiceKey + " is off");
    }
}

// The warnings in the order of the file's lines, the first MaxWarnings of them and a count of
// the rest.
std::vector<std::string> WarningTexts(Warnings& warnings) {
    std::stable_sort(warnings.kept.begin(), warnings.kept.end(),
                     [](const Warning& a, const Warning& b) { return a.line < b.line; });
    std::vector<std::string> texts;
    for (const Warning& warning : warnings.kept) {
        if (texts.size() == MaxWarnings) {
            break;
        }
        texts.push_back(warning.line ? "line " + std::to_string(warning.line) + ": " + warning.text
                                     : warning.text);
    }
    if (warnings.count > texts.size()) {
        texts.push_back("... and " + std::to_string(warnings.count - texts.size()) +
                        " more warnings");
    }
    return texts;
}

} // namespace

std::vector<std::string> CheckSettings(const IniFile& file) {
    // A file that is no settings file gets one warning, not one per line.
    if (file.holdsNul) {
        return {"the file holds NUL bytes, as no text file does: is it the settings file? The "
                "plugin reads what it can of it (see its log below)"};
    }
    Warnings warnings;
    const MarkOnLine1 mark = ReadMarkOnLine1(file);
    if (mark.hidesSection) {
        WarnOfHiddenSection(mark, warnings);
    } else if (file.sections.size() == 1 && !file.sections[0].keys.empty()) {
        return {"the file holds no section header such as [" + std::string(MainSection) +
                "]: the plugin reads nothing from it"};
    }
    CheckKeysOutsideSections(file, mark, warnings);
    for (std::size_t s = 1; s < file.sections.size(); ++s) {
        CheckSection(file, s, warnings);
    }

    // The values that the plugin reads come last.
    warnings.keepAll = true;
    const PluginReading reading = ReadAsThePlugin(file);
    CheckMainValues(file, reading, warnings);
    CheckPoolUse(file, reading, warnings);
    return WarningTexts(warnings);
}

} // namespace preview
