#include "SettingsCheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>

#include "KeyCodes.h"
#include "NoticeText.h"
#include "Settings.h"
#include "SettingsFile.h"
#include "TextEncodings.h"

namespace preview {
namespace {

// What a warning is about. The warnings about what the player sees come from the few texts and
// the key, or stand for the whole file, and are all shown (Seen). The other kinds are about lines,
// which may come in any number: of each, the first MaxWarnings are shown, and a count of the rest.
enum class Kind {
    Seen,
    UnknownKey,
    UnknownSection,
    KeyGivenAgain,
    SectionGivenAgain,
    HashLine,
    NoKeyLine,
    OutsideSection,
    UnreadPoolKey,
    PoolKeyInMain,
};

// The warnings that a count of those left out of a kind names them by, in the order of Kind.
constexpr const char* KindNames[] = {
    nullptr,
    "unknown keys",
    "unknown sections",
    "keys given again",
    "sections given again",
    "lines starting with #",
    "lines that are neither a section, a key nor a comment",
    "keys outside any section",
    "keys of [Random Messages] that the plugin never reads",
    "pool keys in [Main]",
};
constexpr std::size_t Kinds = std::size(KindNames);

struct Warning {
    int line; // 0: none
    std::string text;
};

// The warnings of one file: all of them counted, the shown ones kept.
struct Warnings {
    std::vector<Warning> kept;
    std::array<std::size_t, Kinds> counts{};

    void Add(int line, std::string text, Kind kind = Kind::Seen) {
        if (!Full(kind)) {
            kept.push_back({line, std::move(text)});
        }
        ++counts[static_cast<std::size_t>(kind)];
    }
    // Whether a further warning of the kind is left out: then it is only counted, and need not be
    // made at all.
    bool Full(Kind kind) const {
        return kind != Kind::Seen && counts[static_cast<std::size_t>(kind)] >= MaxWarnings;
    }
    void Count(Kind kind) { ++counts[static_cast<std::size_t>(kind)]; }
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

// A value longer than the plugin's buffer is cut; one of LongValueWrap characters or more comes
// back from Windows' reader with its length taken modulo LongValueWrap, which may leave nothing.
void CheckLength(const IniKey& key, const std::string& label, std::size_t bytes,
                 Warnings& warnings) {
    const std::string kept = std::to_string(std::min(bytes, MaxSettingLength));
    if (key.written >= LongValueWrap) {
        warnings.Add(key.line,
                     label + " is " + std::to_string(key.written) +
                         " characters long: Windows counts a value's length in 16 bits, so it "
                         "hands back only " +
                         std::to_string(key.value.size()) + " of them" +
                         (bytes == 0 ? ", and the player sees an empty text"
                          : bytes > MaxSettingLength
                              ? ", of which the plugin keeps the first " + kept
                              : ""));
    } else if (bytes > MaxSettingLength) {
        warnings.Add(key.line, label + " is " + std::to_string(bytes) +
                                   " bytes long: the plugin keeps only its first " + kept);
    }
}

// Placeholders, cut values, stray comments, UTF-8 and characters that the code page cannot hold
// in a text value.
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
    CheckLength(key, label, value.size(), warnings);
    if (const std::string misread = MisreadUtf8(value); !misread.empty()) {
        warnings.Add(key.line, label +
                                   " holds UTF-8, which the game shows byte by byte in its "
                                   "code page: " +
                                   misread + ". " + SaveAsAnsi);
    }
    if (lost) {
        warnings.Add(key.line, label + " holds characters that " + CodePageName() +
                                   ", has no place for, so the plugin gets others for them: " +
                                   LostCharacters(Unquoted(key.value)));
    }
}

// The virtual-key code of a key written by its name ("F1", "LShift", "Q"), or 0: the names of
// the key table and a few other common ones.
long KeyCodeOfName(const std::string& name) {
    static const std::map<std::string, long> Others = [] {
        std::map<std::string, long> others = {
            {"lshift", 0xA0},       {"rshift", 0xA1},      {"control", 0x11}, {"lctrl", 0xA2},
            {"lcontrol", 0xA2},     {"leftcontrol", 0xA2}, {"rctrl", 0xA3},   {"rcontrol", 0xA3},
            {"rightcontrol", 0xA3}, {"lalt", 0xA4},        {"ralt", 0xA5},    {"altgr", 0xA5},
            {"spacebar", 0x20},     {"return", 0x0D},      {"escape", 0x1B},  {"ins", 0x2D},
            {"del", 0x2E},          {"pgup", 0x21},        {"pgdn", 0x22},    {"up", 0x26},
            {"down", 0x28},         {"left", 0x25},        {"right", 0x27},
        };
        for (int n = 0; n <= 9; ++n) {
            others["num" + std::to_string(n)] = 0x60 + n;
        }
        return others;
    }();
    const std::string key = Squeezed(name);
    if (const auto found = Others.find(key); found != Others.end()) {
        return found->second;
    }
    for (long code = 0x01; code <= 0xFE && !key.empty(); ++code) {
        // Names of letters, digits and blanks only: "Numpad -" is no name to write.
        const std::string known = NameOfKeyCode(code);
        const bool plain = std::all_of(known.begin(), known.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == ' ';
        });
        if (!known.empty() && plain && Squeezed(known) == key) {
            return code;
        }
    }
    return 0;
}

// A plain decimal number: digits without a sign, a prefix or a leading 0.
bool IsDecimal(const std::string& digits) {
    return !digits.empty() && digits[0] >= '1' && digits[0] <= '9' &&
           digits.find_first_not_of("0123456789") == std::string::npos;
}

// What a key code means for the player where that is not plainly a key: a code of no key, a key
// with which the game's controls do what the plugin refuses, a number that was likely meant in
// another way. Empty when the code is plainly a key.
std::string KeyCodeMeaning(const std::string& digits, long code) {
    if (code < 0x01 || code > 0xFE) {
        return " is no virtual-key code (they run from 0x01 to 0xFE): no such key is ever down, so "
               "the override never happens";
    }
    const bool decimal = IsDecimal(digits);
    std::string clauses;
    if (digits.size() == 1 && decimal) {
        clauses += ", not the key " + digits + ", whose code is " + HexCode(digits[0]);
    }
    if (NameOfKeyCode(code).empty()) {
        clauses += ": it is never down, so the override never happens";
    } else if (PerformsTheRefusedActions(code)) {
        clauses += ": the game's default controls take, drop, sell and store items with it, so it "
                   "is held at every attempt, the game never refuses and quest items are never "
                   "protected; choose another key";
    }
    if (const long key = decimal ? CommonKeyOfDirectInputCode(code) : 0) {
        clauses += "; as a DirectInput code (the game's mod menus show those), " + digits + " is " +
                   KeyPhrase(key) + ", whose Windows code is " + HexCode(key);
    }
    const long hexadecimal = std::strtol(digits.c_str(), nullptr, 16);
    if (decimal && digits.size() >= 2 && hexadecimal >= 'A' && hexadecimal <= 'Z') {
        clauses += "; meant as hexadecimal, for " + KeyPhrase(hexadecimal) + " write 0x" + digits;
    }
    if (clauses.empty()) {
        return {};
    }
    return std::string(" is ") +
           (decimal && digits.size() > 1 ? "read as a decimal number: " : "") + CodeAndKey(code) +
           clauses;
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
        const std::string hint = named ? "the code of the key " + value + " is " + HexCode(named)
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
                                   std::to_string(code) + " (" + CodeAndKey(code) + ")");
    }
    if (const std::string meaning = code ? KeyCodeMeaning(digits, code) : ""; !meaning.empty()) {
        warnings.Add(key.line, quoted + meaning);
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

// A line that holds no key: a known key without '=', or a line that is nothing to the reader.
// (A line that starts with [ is a section header to Windows, with or without its ].)
void CheckLineWithoutKey(const IniKey& key, bool known, Warnings& warnings) {
    if (known) {
        const std::string text = Narrow(key.name);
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
                     (key.hasValue ? "a key (" + Narrow(key.name) + ")" : "nothing") +
                     " and ignores it; start it with ; instead",
                 Kind::HashLine);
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
    bool present = false;
    std::string line1;         // the text of line 1 behind the mark
    bool hidesSection = false; // line 1 is a section header, which the mark turns into none
    bool hidesNothing = false; // line 1 is empty or a comment, which the mark turns into a line
                               // that the reader ignores as well
};

MarkOnLine1 ReadMarkOnLine1(const IniFile& file) {
    const std::vector<IniKey>& outside = file.sections[0].keys;
    MarkOnLine1 mark;
    mark.present = file.encoding == Encoding::Utf8WithMark;
    if (mark.present && !outside.empty() && outside[0].line == 1 && outside[0].name.size() > 3) {
        mark.line1 = Trim(Narrow(outside[0].name.substr(3)));
    }
    mark.hidesSection = !mark.line1.empty() && mark.line1[0] == '[';
    mark.hidesNothing = mark.present && (mark.line1.empty() || mark.line1[0] == ';');
    return mark;
}

// The mark tells that the file is saved as UTF-8, whatever line 1 holds.
void WarnOfMark(const MarkOnLine1& mark, Warnings& warnings) {
    const std::string what = mark.hidesSection
                                 ? "part of this line: to the game " + mark.line1 +
                                       " is no section header, so it never reads the keys below it"
                                 : "three characters in front of this line, and the file is UTF-8, "
                                   "whose letters beyond ASCII the game shows wrong";
    warnings.Add(1, "the file starts with a UTF-8 byte-order mark, which the game reads as " +
                        what + ". " + SaveAsAnsi);
}

void CheckKeysOutsideSections(const IniFile& file, const MarkOnLine1& mark, Warnings& warnings) {
    for (const IniKey& key : file.sections[0].keys) {
        if (StartsWithHash(key)) {
            HashLine(key, warnings);
        } else if (mark.hidesSection || (mark.hidesNothing && key.line == 1)) {
            continue; // the keys that the byte-order mark hides, or its line: its warning says so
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
    const std::string keyName = Narrow(key.name);
    const bool known = main ? IsMainKey(key.name) : PoolNumber(keyName) >= 1;
    const bool misplaced = !known && main && PoolNumber(keyName) >= 1;
    const IniKey* unread = nullptr;
    const IniKey*& firstOfName = known ? read[Lower(keyName)] : unread;
    const std::optional<Kind> kind = KindOfKey(key, main, known, misplaced, firstOfName);
    if (kind && warnings.Full(*kind)) {
        warnings.Count(*kind);
    } else if (misplaced) {
        warnings.Add(key.line,
                     keyName + " belongs in " + PoolName + ": in [" + MainSection +
                         "] the plugin ignores it",
                     *kind);
    } else if (!key.hasValue) {
        CheckLineWithoutKey(key, known && !firstOfName, warnings);
    } else if (!known) {
        warnings.Add(key.line,
                     main ? "unknown key " + keyName + " in [" + MainSection +
                                "]: the plugin ignores it" + Suggestion(keyName, MainKeyNames())
                          : UnreadPoolKey(keyName),
                     *kind);
    } else if (firstOfName) {
        warnings.Add(key.line,
                     keyName + " is given again: the plugin reads it from line " +
                         std::to_string(firstOfName->line) + " only",
                     *kind);
    } else if (pool) {
        CheckText(key, keyName, true, warnings);
    }
    if (known && !firstOfName) {
        firstOfName = &key;
    }
}

// A header without ]: Windows takes it for one all the same, up to the end of the line.
void WarnOfHeaderWithoutBracket(const IniFile& file, std::size_t s, bool known,
                                Warnings& warnings) {
    const IniSection& section = file.sections[s];
    const std::string name = Narrow(section.name);
    if (known) {
        warnings.Add(section.line, "[" + name + " has no closing ]: the game takes it for [" +
                                       name + "] all the same; close it with ]");
        return;
    }
    const std::string above = s > 1 ? "[" + Narrow(file.sections[s - 1].name) + "]" : "";
    warnings.Add(section.line,
                 "[" + name +
                     " has no closing ]: the game takes it for a section header all the "
                     "same, of the unknown section [" +
                     name + "], and reads none of the keys below it" +
                     (above.empty() ? "" : ", which no longer belong to " + above) +
                     "; start the line with ; to make it a comment",
                 Kind::UnknownSection);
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
    const Kind kind = first != &section ? Kind::SectionGivenAgain
                      : !main && !pool  ? Kind::UnknownSection
                                        : Kind::Seen;
    if (warnings.Full(kind)) {
        warnings.Count(kind);
        return;
    }
    if (first != &section) {
        warnings.Add(section.line,
                     "[" + name + "] is given again: the plugin reads only the one on line " +
                         std::to_string(first->line) + ", never the keys below this one",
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
                             "] and " + PoolName + Suggestion(name, knownSections, "[", "]"),
                         kind);
        }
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
            // A long value that Windows wraps to nothing has said so already.
            if ((reading.*key.text).empty() && given->written < LongValueWrap) {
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

// The warnings in the order of the file's lines, then for each kind of which some were left out,
// how many.
std::vector<std::string> WarningTexts(Warnings& warnings) {
    std::stable_sort(warnings.kept.begin(), warnings.kept.end(),
                     [](const Warning& a, const Warning& b) { return a.line < b.line; });
    std::vector<std::string> texts;
    for (const Warning& warning : warnings.kept) {
        texts.push_back(warning.line ? "line " + std::to_string(warning.line) + ": " + warning.text
                                     : warning.text);
    }
    for (std::size_t kind = 1; kind < Kinds; ++kind) {
        if (warnings.counts[kind] > MaxWarnings) {
            texts.push_back("... and " + std::to_string(warnings.counts[kind] - MaxWarnings) +
                            " more warnings about " + KindNames[kind]);
        }
    }
    return texts;
}

// A file that the game cannot read as a settings file at all gets one warning, not one per line.
std::optional<std::string> WarningForTheWholeFile(const IniFile& file) {
    if (file.encoding == Encoding::Utf16Be) {
        return std::string("the file is saved as UTF-16 big-endian (Notepad's \"UTF-16 BE\" or "
                           "\"Unicode big endian\"), which Windows does not understand: the game "
                           "reads none of its keys and uses the built-in values. ") +
               SaveAsAnsi;
    }
    if (file.utf16WithoutMark) {
        return std::string("the file is saved as UTF-16 without a byte-order mark: Windows reads "
                           "it byte by byte, every second byte is a NUL to it, and the game reads "
                           "none of its keys. ") +
               SaveAsAnsi;
    }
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

} // namespace

std::vector<std::string> CheckSettings(const IniFile& file) {
    if (const std::optional<std::string> warning = WarningForTheWholeFile(file)) {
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

    // The values that the plugin reads.
    const PluginReading reading = ReadAsThePlugin(file);
    CheckMainValues(file, reading, warnings);
    CheckPoolUse(file, reading, warnings);
    return WarningTexts(warnings);
}

namespace {

// The settings in which the two readings differ, as the game reads them.
std::vector<std::string> GameReadsOtherwise(const PluginReading& game, const PluginReading& wine) {
    std::vector<std::string> lines;
    for (const MainKey<std::string>& key : MainKeys<std::string>) {
        if (SettingLine(game, key) != SettingLine(wine, key)) {
            lines.push_back(SettingLine(game, key));
        }
    }
    if (game.pool != wine.pool) {
        lines.push_back(std::to_string(game.pool.size()) +
                        (game.pool.size() == 1 ? " message in " : " messages in ") + PoolName);
        for (const PoolEntry& entry : game.pool) {
            lines.push_back("  " + entry.key + " = '" + entry.text + "'");
        }
    }
    return lines;
}

// How Wine's reader reads otherwise in a point.
std::string HowWineReadsOtherwise(Divergence point) {
    switch (point) {
    case Divergence::Utf8Mark:
        return "Wine skips the UTF-8 byte-order mark and decodes the file as UTF-8; Windows reads "
               "the mark as part of line 1 and the file byte by byte";
    case Divergence::Utf16BigEndian:
        return "Wine reads a big-endian UTF-16 file; Windows does not understand it";
    case Divergence::HeaderWithoutBracket:
        return "Wine takes a line that starts with [ and has no ] for no section header; Windows "
               "opens a section with it";
    case Divergence::BracketsInHeader:
        return "Wine ends a section's name at the last ] of the line; Windows at the first";
    case Divergence::LongValue:
        break;
    }
    const std::string wrap = std::to_string(LongValueWrap);
    return "Wine cuts a value of " + wrap +
           " characters or more to the plugin's buffer; Windows "
           "takes its length modulo " +
           wrap + " first";
}

} // namespace

std::string WineReadsOtherwise(const IniFile& game, const PluginReading& gameReading,
                               const PluginReading& wineReading) {
    if (gameReading == wineReading) {
        return {};
    }
    std::string text = "This preview runs under Wine, and the plugin below reads the file as "
                       "Wine's reader does, which differs from Windows' here:\n";
    for (std::size_t point = 0; point < DivergenceKinds; ++point) {
        const DivergentLines& lines = game.divergences[point];
        if (lines.count == 0) {
            continue;
        }
        const std::string where = lines.first ? "line " + std::to_string(lines.first) + ": " : "";
        const std::string more = lines.count > 1
                                     ? " (and " + std::to_string(lines.count - 1) +
                                           (lines.count == 2 ? " more line)" : " more lines)")
                                     : "";
        text += "  " + where + HowWineReadsOtherwise(static_cast<Divergence>(point)) + more + "\n";
    }
    text += "The game, on Windows, reads otherwise:\n";
    for (const std::string& line : GameReadsOtherwise(gameReading, wineReading)) {
        text += "  " + line + "\n";
    }
    return text;
}

} // namespace preview
