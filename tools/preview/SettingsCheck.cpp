#include "SettingsCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace preview {
namespace {

constexpr std::size_t MaxValueLength = 599; // the reader's buffer holds 600 bytes
constexpr const char* MainSection = "Main";
constexpr const char* PoolSection = "Random Messages";
constexpr const char* MainKeys[] = {"Message",     "FallbackMessage", "QuestItemOverrideKey",
                                    "DetailedLog", "ShowMessageBox",  "PickRandomMessage"};
constexpr const char* Placeholders[] = {"{br}",         "{item name}",    "{item formid}",
                                        "{quest name}", "{quest formid}", "{quest editorid}"};

struct Key {
    int line;
    std::string name, value;
};

struct Section {
    int line;
    std::string name;
    std::vector<Key> keys;
};

struct Warning {
    int line; // 0: none
    std::string text;
};

std::string Trim(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(start, text.find_last_not_of(" \t") - start + 1));
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The profile reader matches section and key names regardless of case.
bool SameName(const std::string& a, const std::string& b) {
    return Lower(a) == Lower(b);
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

// " (did you mean X?)" for a name close to one of the known ones.
template <typename Names>
std::string Suggestion(const std::string& name, const Names& known, const char* before = "",
                       const char* after = "") {
    for (const std::string candidate : known) {
        if (Distance(Lower(name), Lower(candidate)) <= 2) {
            return std::string(" (did you mean ") + before + candidate + after + "?)";
        }
    }
    return {};
}

// Sections and keys as the profile reader sees them: blanks around names and values dropped,
// one pair of quotes around a value dropped, lines starting with ';' skipped.
std::vector<Section> ReadSections(const std::string& text, std::vector<Warning>& warnings) {
    std::vector<Section> sections;
    int number = 0;
    for (std::size_t start = 0; start <= text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = Trim(std::string_view(text).substr(start, end - start));
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line = Trim(line.substr(0, line.size() - 1));
        }
        const int lineNumber = number + 1;
        if (line.empty() || line[0] == ';') {
            continue;
        }
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string::npos) {
                warnings.push_back({lineNumber, line + " has no closing ]"});
            }
            sections.push_back({lineNumber, Trim(line.substr(1, close - 1)), {}});
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            warnings.push_back(
                {lineNumber, "neither a section, a key nor a comment: the plugin ignores it"});
            continue;
        }
        if (sections.empty()) {
            warnings.push_back({lineNumber, "key outside any section: the plugin never reads it"});
            continue;
        }
        std::string value = Trim(line.substr(equals + 1));
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') &&
            value.back() == value[0]) {
            value = value.substr(1, value.size() - 2);
        }
        sections.back().keys.push_back({lineNumber, Trim(line.substr(0, equals)), value});
    }
    return sections;
}

// The key of that name that the plugin reads: the first one in the first section of that name.
const Key* Find(const std::vector<Section>& sections, const char* section, const char* key) {
    for (const Section& s : sections) {
        if (SameName(s.name, section)) {
            for (const Key& k : s.keys) {
                if (SameName(k.name, key)) {
                    return &k;
                }
            }
            return nullptr;
        }
    }
    return nullptr;
}

// The number of a pool key the plugin reads (Message01 to Message99), else 0.
int PoolNumber(const std::string& name) {
    const std::string lower = Lower(name);
    if (lower.size() != 9 || lower.compare(0, 7, "message") != 0 ||
        !std::isdigit(static_cast<unsigned char>(lower[7])) ||
        !std::isdigit(static_cast<unsigned char>(lower[8]))) {
        return 0;
    }
    return std::atoi(lower.c_str() + 7);
}

// Why a key of the pool section is never read.
std::string UnreadPoolKey(const std::string& name) {
    const std::string lower = Lower(name);
    const std::string digits = lower.size() > 7 ? lower.substr(7) : std::string();
    const bool numbered = lower.compare(0, 7, "message") == 0 && !digits.empty() &&
                          digits.find_first_not_of("0123456789") == std::string::npos;
    if (!numbered) {
        return "unknown key " + name +
               " in [Random Messages]: the plugin reads only Message01 to "
               "Message99";
    }
    if (digits.size() == 1 && digits != "0") {
        return name + " is never read: pool keys have two digits, write Message0" + digits;
    }
    return name + " is never read: the plugin reads Message01 to Message99 only";
}

std::string Squeezed(const std::string& text) {
    std::string squeezed;
    for (const char c : Lower(text)) {
        if (c != ' ' && c != '\t') {
            squeezed += c;
        }
    }
    return squeezed;
}

// Placeholders, cut values and stray comments in a text value.
void CheckText(const Key& key, const std::string& label, bool expands,
               std::vector<Warning>& warnings) {
    const std::string& value = key.value;
    for (std::size_t open = value.find('{'); open != std::string::npos;
         open = value.find('{', open + 1)) {
        const std::size_t close = value.find_first_of("{}", open + 1);
        if (close == std::string::npos || value[close] != '}') {
            continue;
        }
        const std::string group = value.substr(open, close - open + 1);
        const char* intended = nullptr;
        bool exact = false;
        for (const char* placeholder : Placeholders) {
            if (group == placeholder) {
                exact = true;
                intended = placeholder;
            } else if (Squeezed(group) == Squeezed(placeholder)) {
                intended = placeholder;
            }
        }
        if (!expands && intended) {
            warnings.push_back({key.line, group + " in " + label +
                                              " is shown as written: placeholders are replaced "
                                              "only in Message and in [Random Messages]"});
        } else if (expands && intended && !exact) {
            warnings.push_back({key.line, group + " in " + label +
                                              " is shown as written: placeholders must match "
                                              "exactly, write " +
                                              intended});
        } else if (expands && !intended) {
            warnings.push_back(
                {key.line, group + " in " + label + " is no placeholder and is shown as written"});
        }
    }
    if (value.find(" ;") != std::string::npos || value.find("\t;") != std::string::npos) {
        warnings.push_back({key.line, "the ; in " + label +
                                          " starts no comment: everything after the = is part "
                                          "of the text"});
    }
    if (value.size() > MaxValueLength) {
        warnings.push_back({key.line, label + " is " + std::to_string(value.size()) +
                                          " bytes long: the plugin keeps only its first 599"});
    }
}

// Virtual-key codes from 0x01 to 0xFE that Windows assigns to no key.
bool Unassigned(long code) {
    return code == 0x07 || code == 0x0A || code == 0x0B || code == 0x0E || code == 0x0F ||
           (code >= 0x3A && code <= 0x40) || code == 0x5E || (code >= 0x88 && code <= 0x8F) ||
           (code >= 0x97 && code <= 0x9F) || code == 0xB8 || code == 0xB9 ||
           (code >= 0xC1 && code <= 0xDA) || code == 0xE0 || code == 0xE8;
}

std::string Hex(long code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02lX", static_cast<unsigned long>(code));
    return text;
}

// The key code goes through strtol with base 0, as the plugin converts it.
void CheckOverrideKey(const Key& key, std::vector<Warning>& warnings) {
    const std::string& value = key.value;
    if (value.empty()) {
        return;
    }
    char* end = nullptr;
    const long code = std::strtol(value.c_str(), &end, 0);
    const std::string used = value.substr(0, static_cast<std::size_t>(end - value.c_str()));
    const std::string rest = Trim(end);
    const std::string quoted = "QuestItemOverrideKey \"" + value + "\"";
    if (used.empty()) {
        std::string hint = "write the key's code, e.g. 0x51 for Q";
        if (value.size() == 1 && std::isalpha(static_cast<unsigned char>(value[0]))) {
            const char letter =
                static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
            hint = std::string("the code of the key ") + letter + " is " + Hex(letter);
        }
        warnings.push_back(
            {key.line, quoted + " is no number: the plugin reads 0, no override key; " + hint});
        return;
    }
    if (!rest.empty()) {
        warnings.push_back({key.line, "of " + quoted + " the plugin reads only \"" + Trim(used) +
                                          "\" and ignores the rest"});
    }
    const std::string digits = Trim(used);
    const std::size_t first = digits.find_first_of("0123456789");
    if (digits.size() > first + 1 && digits[first] == '0' &&
        std::isdigit(static_cast<unsigned char>(digits[first + 1]))) {
        warnings.push_back({key.line, quoted +
                                          " starts with 0, so it is read as an octal number: " +
                                          std::to_string(code) + " (" + Hex(code) + ")"});
    }
    if (code == 0) {
        return;
    }
    if (code < 0x01 || code > 0xFE) {
        warnings.push_back({key.line, quoted +
                                          " is no virtual-key code (they run from 0x01 to 0xFE): "
                                          "no such key is ever down, so the override never "
                                          "happens"});
    } else if (digits.size() == 1 && digits[0] >= '1' && digits[0] <= '9') {
        warnings.push_back({key.line, quoted + " is the virtual-key code " + Hex(code) +
                                          ", not the key " + digits +
                                          " on the keyboard, whose "
                                          "code is " +
                                          Hex(digits[0])});
    } else if (Unassigned(code)) {
        warnings.push_back({key.line, quoted + " (" + Hex(code) +
                                          ") is assigned to no key: it is never down, so the "
                                          "override never happens"});
    }
}

// How the profile reader turns a value into an integer: blanks, a sign, then digits in the base
// that a prefix gives (0x hexadecimal, 0o octal, 0b binary, else decimal), up to the first other
// character. Hands back the number and how much of the text it took.
long ProfileInteger(const std::string& text, std::size_t& used) {
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) {
        used = 0;
        return 0;
    }
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i++] == '-';
    }
    int base = 10;
    if (i + 1 < text.size() && text[i] == '0') {
        const char prefix =
            static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 10;
        i += base == 10 ? 0 : 2;
    }
    const std::size_t digitsStart = i;
    unsigned long value = 0;
    for (; i < text.size(); ++i) {
        const int c = std::tolower(static_cast<unsigned char>(text[i]));
        const int digit = std::isdigit(c) ? c - '0' : std::isalpha(c) ? c - 'a' + 10 : base;
        if (digit >= base) {
            break;
        }
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    }
    used = i > digitsStart ? i : 0;
    return negative ? -static_cast<long>(value) : static_cast<long>(value);
}

// A flag is on when its value reads as an integer other than 0; a word such as "true" reads as 0.
bool CheckFlag(const Key* key, std::vector<Warning>& warnings) {
    if (!key || key->value.empty()) {
        return false;
    }
    std::size_t used = 0;
    const long flag = ProfileInteger(key->value, used);
    const std::string quoted = key->name + " \"" + key->value + "\"";
    if (used == 0) {
        warnings.push_back({key->line, quoted + " is no number: the plugin reads 0 (off); write 1 "
                                                "for on, 0 for off"});
    } else if (!Trim(key->value.substr(used)).empty()) {
        warnings.push_back({key->line, "of " + quoted + " the plugin reads only \"" +
                                           Trim(key->value.substr(0, used)) +
                                           "\" and ignores the rest"});
    }
    return flag != 0;
}

} // namespace

std::vector<std::string> CheckSettings(const std::string& fileText) {
    std::vector<Warning> warnings;
    const std::vector<Section> sections = ReadSections(fileText, warnings);
    const char* knownSections[] = {MainSection, PoolSection};

    int pool = 0, poolLine = 0;
    for (const Section& section : sections) {
        const bool main = SameName(section.name, MainSection);
        const bool isPool = SameName(section.name, PoolSection);
        const auto first = std::find_if(sections.begin(), sections.end(), [&](const Section& s) {
            return SameName(s.name, section.name);
        });
        if (&*first != &section) {
            warnings.push_back({section.line, "[" + section.name +
                                                  "] is given again: the plugin reads only the "
                                                  "one on line " +
                                                  std::to_string(first->line) +
                                                  ", never the keys below this one"});
            continue;
        }
        if (!main && !isPool) {
            warnings.push_back(
                {section.line, "unknown section [" + section.name +
                                   "]: the plugin reads only [Main] and [Random "
                                   "Messages]" +
                                   Suggestion(section.name, knownSections, "[", "]")});
            continue;
        }
        poolLine = isPool ? section.line : poolLine;
        for (const Key& key : section.keys) {
            const Key* read = Find(sections, section.name.c_str(), key.name.c_str());
            const bool known =
                main ? std::any_of(std::begin(MainKeys), std::end(MainKeys),
                                   [&](const char* k) { return SameName(k, key.name); })
                     : PoolNumber(key.name) >= 1;
            if (!known && main && PoolNumber(key.name) >= 1) {
                warnings.push_back({key.line, key.name + " belongs in [Random Messages]: in [Main] "
                                                         "the plugin ignores it"});
            } else if (!known) {
                warnings.push_back({key.line, main ? "unknown key " + key.name +
                                                         " in [Main]: the plugin ignores it" +
                                                         Suggestion(key.name, MainKeys)
                                                   : UnreadPoolKey(key.name)});
            } else if (read != &key) {
                warnings.push_back({key.line, key.name +
                                                  " is given again: the plugin reads it "
                                                  "from line " +
                                                  std::to_string(read->line) + " only"});
            } else if (isPool) {
                CheckText(key, key.name, true, warnings);
                pool += key.value.empty() ? 0 : 1;
            }
        }
    }

    if (const Key* message = Find(sections, MainSection, "Message")) {
        CheckText(*message, "Message", true, warnings);
    }
    if (const Key* fallback = Find(sections, MainSection, "FallbackMessage")) {
        CheckText(*fallback, "FallbackMessage", false, warnings);
    }
    if (const Key* overrideKey = Find(sections, MainSection, "QuestItemOverrideKey")) {
        CheckOverrideKey(*overrideKey, warnings);
    }
    CheckFlag(Find(sections, MainSection, "DetailedLog"), warnings);
    CheckFlag(Find(sections, MainSection, "ShowMessageBox"), warnings);
    const Key* pick = Find(sections, MainSection, "PickRandomMessage");
    const bool random = CheckFlag(pick, warnings);
    if (random && pool == 0) {
        warnings.push_back({pick->line, "PickRandomMessage is on, but [Random Messages] holds no "
                                        "message from Message01 to Message99: the plugin logs an "
                                        "error and uses Message"});
    } else if (!random && pool > 0) {
        warnings.push_back(
            {poolLine,
             (pool == 1 ? std::string("the message in [Random Messages] is")
                        : "the " + std::to_string(pool) + " messages in [Random Messages] are") +
                 " not used: PickRandomMessage is off"});
    }

    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const Warning& a, const Warning& b) { return a.line < b.line; });
    std::vector<std::string> texts;
    for (const Warning& warning : warnings) {
        texts.push_back(warning.line ? "line " + std::to_string(warning.line) + ": " + warning.text
                                     : warning.text);
    }
    return texts;
}

} // namespace preview
