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

// The Windows code to write for a key meant by another code, or why that key would not do either.
std::string CodeToWrite(long key) {
    const std::string why = WhyNoOverrideKey(key);
    return why.empty() ? ", whose Windows code is " + HexCode(key)
                       : ", whose Windows code " + HexCode(key) + " would not do either: " + why;
}

// What a key code means for the player where that is not plainly a key: a code of no key, a key
// that cannot serve as the override key, a number that was likely meant in another way. Empty
// when the code is plainly a key.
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
    } else if (const std::string why = WhyNoOverrideKey(code); !why.empty()) {
        clauses += ": " + why + "; choose another key";
    }
    // The mod menus show DirectInput codes in decimal; the one-digit ones are named above.
    if (const long key = decimal && digits.size() > 1 ? KeyOfDirectInputCode(code) : 0) {
        clauses += "; as a DirectInput code (the game's mod menus show those), " + digits + " is " +
                   KeyPhrase(key) + CodeToWrite(key);
    }
    const long hexadecimal = std::strtol(digits.c_str(), nullptr, 16);
    if (decimal && digits.size() >= 2 && hexadecimal >= 'A' && hexadecimal <= 'Z') {
        const std::string why = WhyNoOverrideKey(hexadecimal);
        clauses += "; meant as hexadecimal, " +
                   (why.empty() ? "for " + KeyPhrase(hexadecimal) + " write 0x" + digits
                                : "0x" + digits + " is " + KeyPhrase(hexadecimal) +
                                      ", which would not do either: " + why);
    }
    if (clauses.empty()) {
        return {};
    }
    return std::string(" is ") +
           (decimal && digits.size() > 1 ? "read as a decimal number: " : "") + CodeAndKey(code) +
           clauses;
}

// A key written by its name: its code, or why that key would not do.
std::string NameHint(const std::string& name) {
    const long named = KeyCodeOfName(name);
    if (!named) {
        return "write the key's code, e.g. 0x51 for Q";
    }
    const std::string why = WhyNoOverrideKey(named);
    return why.empty() ? "the code of the key " + name + " is " + HexCode(named)
                       : "the key " + name + " (" + HexCode(named) + ") would not do: " + why;
}

// "081": a leading 0 makes an octal number, which ends at the first 8 or 9.
bool EndsAtANonOctalDigit(const std::string& digits, const std::string& rest) {
    const std::size_t first = digits.find_first_of("0123456789");
    return first != std::string::npos && digits[first] == '0' &&
           digits.find_first_of("xX") == std::string::npos && !rest.empty() &&
           (rest[0] == '8' || rest[0] == '9');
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
        warnings.Add(key.line, quoted + " is no number: the plugin reads 0, no override key; " +
                                   NameHint(value));
        return;
    }
    const std::string digits = TrimSpaces(used);
    if (EndsAtANonOctalDigit(digits, rest)) {
        warnings.Add(key.line,
                     quoted + " is read as " + std::to_string(code) +
                         (code ? " (" + CodeAndKey(code) + ")" : ", so there is no override key") +
                         ": a leading 0 makes it an octal number, and " + rest[0] +
                         " is no octal digit");
        return;
    }
    if (!rest.empty()) {
        warnings.Add(key.line, "of " + quoted + " the plugin reads only \"" + digits +
                                   "\" and ignores the rest");
    }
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
    const std::string quoted = ToCodePage(key.name) + " \"" + ToCodePage(value) + "\"";
    std::size_t used = 0;
    if (value.size() >= IntegerBuffer) {
        const std::wstring_view kept = value.substr(0, IntegerBuffer - 1);
        const bool on = ProfileInteger(kept, used) != 0;
        warnings.Add(key.line, quoted + " is " + std::to_string(value.size()) +
                                   " characters long: the plugin reads only its first " +
                                   std::to_string(kept.size()) + ", \"" + ToCodePage(kept) +
                                   "\", and so reads " + (on ? "1 (on)" : "0 (off)") +
                                   " (checked under Wine only: how Windows reads so long a "
                                   "number is not known)");
        return;
    }
    ProfileInteger(value, used);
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
