// The checks of KeyChecks.h.
#include "KeyChecks.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "CodePages.h"
#include "KeyCodes.h"
#include "ProfileReader.h"
#include "Spelling.h"

namespace preview {
namespace {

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

} // namespace

void CheckOverrideKey(const IniKey& key, const char* label, Warnings& warnings) {
    const std::string value = ToCodePage(Unquoted(key.value));
    if (value.empty()) {
        return;
    }
    char* end = nullptr;
    const long code = std::strtol(value.c_str(), &end, 0);
    const std::string used = value.substr(0, static_cast<std::size_t>(end - value.c_str()));
    const std::string rest = TrimSpaces(end);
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
        warnings.Add(key.line, "of " + quoted + " the plugin reads only \"" + TrimSpaces(used) +
                                   "\" and ignores the rest");
    }
    const std::string digits = TrimSpaces(used);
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

void CheckFlag(const IniKey& key, Warnings& warnings) {
    const std::wstring_view value = Unquoted(key.value);
    if (!key.hasValue || value.empty()) {
        return;
    }
    std::size_t used = 0;
    ProfileInteger(value, used);
    const std::string quoted = ToCodePage(key.name) + " \"" + ToCodePage(value) + "\"";
    if (used == 0) {
        warnings.Add(key.line, quoted + " is no number: the plugin reads 0 (off); write 1 for on, "
                                        "0 for off");
    } else if (!TrimSpaces(ToCodePage(value.substr(used))).empty()) {
        warnings.Add(key.line, "of " + quoted + " the plugin reads only \"" +
                                   TrimSpaces(ToCodePage(value.substr(0, used))) +
                                   "\" and ignores the rest");
    }
}

} // namespace preview
