// The keys of KeyCodes.h, by their virtual-key codes and names.
#include "KeyCodes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>

#include "Spelling.h"

namespace preview {
namespace {

// How a key's name reads in a sentence.
enum class Form {
    Key,    // "the Q key"
    Button, // "the left mouse button"
    Either, // "either Shift key": the code of both keys of that name
};

// An entry of the table by code. It owns its name, because those of letters, digits and F-keys are
// put together at run time, while the rows of NamedKey point to literals.
struct Key {
    std::string name; // empty: no key or mouse button has the code
    Form form = Form::Key;
    const char* note = nullptr; // where the key is, for keys that keyboards place differently
};

// Names of the codes that one key or button has, from 0x01 to 0xFE, in the order of the codes.
// Codes that Windows reserves, leaves unassigned or gives to keys of no current keyboard (the
// terminal keys at the end, IME codes without a key) have none.
struct NamedKey {
    long code;
    const char* name;
    Form form;
    const char* note;
};

// Digits, letters, numpad digits and F-keys have no row here, as MakeKeyTable fills them in by
// rule. It would overwrite the name of such a row but keep its form and note.
constexpr NamedKey NamedKeys[] = {
    {0x01, "left mouse button", Form::Button, nullptr},
    {0x02, "right mouse button", Form::Button, nullptr},
    {0x03, "Break", Form::Key, "Ctrl+Pause"},
    {0x04, "middle mouse button", Form::Button, nullptr},
    {0x05, "X1 mouse button", Form::Button, "the back button"},
    {0x06, "X2 mouse button", Form::Button, "the forward button"},
    {0x08, "Backspace", Form::Key, nullptr},
    {0x09, "Tab", Form::Key, nullptr},
    {0x0C, "Clear", Form::Key, "Numpad 5 with Num Lock off"},
    {0x0D, "Enter", Form::Key, nullptr},
    {0x10, "Shift", Form::Either, nullptr},
    {0x11, "Ctrl", Form::Either, nullptr},
    {0x12, "Alt", Form::Either, nullptr},
    {0x13, "Pause", Form::Key, nullptr},
    {0x14, "Caps Lock", Form::Key, nullptr},
    {0x15, "Kana", Form::Key, "on Japanese keyboards"},
    {0x19, "Kanji", Form::Key, "on Japanese keyboards"},
    {0x1B, "Esc", Form::Key, nullptr},
    {0x1C, "Convert", Form::Key, "on Japanese keyboards"},
    {0x1D, "Nonconvert", Form::Key, "on Japanese keyboards"},
    {0x20, "Space", Form::Key, nullptr},
    {0x21, "Page Up", Form::Key, nullptr},
    {0x22, "Page Down", Form::Key, nullptr},
    {0x23, "End", Form::Key, nullptr},
    {0x24, "Home", Form::Key, nullptr},
    {0x25, "Left Arrow", Form::Key, nullptr},
    {0x26, "Up Arrow", Form::Key, nullptr},
    {0x27, "Right Arrow", Form::Key, nullptr},
    {0x28, "Down Arrow", Form::Key, nullptr},
    {0x2C, "Print Screen", Form::Key, nullptr},
    {0x2D, "Insert", Form::Key, nullptr},
    {0x2E, "Delete", Form::Key, nullptr},
    {0x5B, "Left Windows", Form::Key, nullptr},
    {0x5C, "Right Windows", Form::Key, nullptr},
    {0x5D, "Menu", Form::Key, "beside Right Ctrl"},
    {0x5F, "Sleep", Form::Key, nullptr},
    {0x6A, "Numpad *", Form::Key, nullptr},
    {0x6B, "Numpad +", Form::Key, nullptr},
    {0x6D, "Numpad -", Form::Key, nullptr},
    {0x6E, "Numpad .", Form::Key, nullptr},
    {0x6F, "Numpad /", Form::Key, nullptr},
    {0x90, "Num Lock", Form::Key, nullptr},
    {0x91, "Scroll Lock", Form::Key, nullptr},
    {0xA0, "Left Shift", Form::Key, nullptr},
    {0xA1, "Right Shift", Form::Key, nullptr},
    {0xA2, "Left Ctrl", Form::Key, nullptr},
    {0xA3, "Right Ctrl", Form::Key, nullptr},
    {0xA4, "Left Alt", Form::Key, nullptr},
    {0xA5, "Right Alt", Form::Key, nullptr},
    {0xA6, "Browser Back", Form::Key, nullptr},
    {0xA7, "Browser Forward", Form::Key, nullptr},
    {0xA8, "Browser Refresh", Form::Key, nullptr},
    {0xA9, "Browser Stop", Form::Key, nullptr},
    {0xAA, "Browser Search", Form::Key, nullptr},
    {0xAB, "Browser Favorites", Form::Key, nullptr},
    {0xAC, "Browser Home", Form::Key, nullptr},
    {0xAD, "Volume Mute", Form::Key, nullptr},
    {0xAE, "Volume Down", Form::Key, nullptr},
    {0xAF, "Volume Up", Form::Key, nullptr},
    {0xB0, "Next Track", Form::Key, nullptr},
    {0xB1, "Previous Track", Form::Key, nullptr},
    {0xB2, "Stop Media", Form::Key, nullptr},
    {0xB3, "Play/Pause", Form::Key, nullptr},
    {0xB4, "Mail", Form::Key, nullptr},
    {0xB5, "Select Media", Form::Key, nullptr},
    {0xB6, "Launch App 1", Form::Key, nullptr},
    {0xB7, "Launch App 2", Form::Key, nullptr},
    {0xBA, ";", Form::Key, "on US keyboards"},
    {0xBB, "+", Form::Key, "= on US keyboards"},
    {0xBC, ",", Form::Key, nullptr},
    {0xBD, "-", Form::Key, nullptr},
    {0xBE, ".", Form::Key, nullptr},
    {0xBF, "/", Form::Key, "on US keyboards"},
    {0xC0, "`", Form::Key, "on US keyboards"},
    {0xDB, "[", Form::Key, "on US keyboards"},
    {0xDC, "\\", Form::Key, "on US keyboards"},
    {0xDD, "]", Form::Key, "on US keyboards"},
    {0xDE, "'", Form::Key, "on US keyboards"},
    {0xDF, "OEM 8", Form::Key, "` on UK keyboards"},
    {0xE2, "<>", Form::Key, "beside Left Shift on European keyboards"},
};

using KeyTable = std::array<Key, 256>;

// The rows above and the runs of codes that follow a pattern: digits, letters, the numpad's
// digits and the F-keys.
KeyTable MakeKeyTable() {
    // Each entry starts with an empty name, and a code that nothing below fills keeps it: that is
    // how KeyOfCode knows a code without a key.
    KeyTable keys;
    for (const NamedKey& named : NamedKeys) {
        keys[static_cast<std::size_t>(named.code)] = {named.name, named.form, named.note};
    }
    // The virtual-key codes of the digits and of the letters equal their ASCII codes in upper
    // case, so the character itself is the index: '0' is 0x30, 'A' is 0x41.
    for (char c = '0'; c <= '9'; ++c) {
        keys[static_cast<std::size_t>(c)].name = std::string(1, c);
        // For '5' this is 0x60 + 5 = 0x65, "Numpad 5".
        keys[static_cast<std::size_t>(0x60 + c - '0')].name = std::string("Numpad ") + c;
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
        keys[static_cast<std::size_t>(c)].name = std::string(1, c);
    }
    for (int n = 1; n <= 24; ++n) {
        // F1 is 0x70, so F12 lands on 0x70 + 12 - 1 = 0x7B and F24 on 0x87.
        keys[static_cast<std::size_t>(0x70 + n - 1)].name = "F" + std::to_string(n);
    }
    return keys;
}

// Null for a code out of range or without a name. The table is built at the first call and then
// kept, so the pointer stays good after the call.
const Key* KeyOfCode(long code) {
    static const KeyTable keys = MakeKeyTable();
    // The range is tested first, so a negative or too large code never becomes an index. 0x00 and
    // 0xFF have a place in the array but are refused as well.
    if (code < 0x01 || code > 0xFE || keys[static_cast<std::size_t>(code)].name.empty()) {
        return nullptr;
    }
    return &keys[static_cast<std::size_t>(code)];
}

} // namespace

// Empty when no key has the code; KeyCodeMeaning takes that to mean that the key is never down.
std::string NameOfKeyCode(long code) {
    const Key* key = KeyOfCode(code);
    return key ? key->name : std::string();
}

// At least two digits, in upper case: 9 gives "0x09" and 'Q' gives "0x51".
std::string HexCode(long code) {
    char text[16];
    // %lX takes an unsigned long. With the 32-bit long of Windows the longest text is 0x and eight
    // digits, which fits; -1 shows as 0xFFFFFFFF.
    std::snprintf(text, sizeof text, "0x%02lX", static_cast<unsigned long>(code));
    return text;
}

// Tries the other spellings first, then the table's own names in the order of their codes. 0 means
// that the name is unknown, which is unambiguous because no key has the code 0.
long KeyCodeOfName(const std::string& name) {
    static const std::map<std::string, long> Others = [] {
        // Looked up by the squeezed name, so a spelling added here must be written as Squeezed
        // would return it.
        std::map<std::string, long> others = {
            {"lshift", 0xA0},       {"rshift", 0xA1},      {"control", 0x11}, {"lctrl", 0xA2},
            {"lcontrol", 0xA2},     {"leftcontrol", 0xA2}, {"rctrl", 0xA3},   {"rcontrol", 0xA3},
            {"rightcontrol", 0xA3}, {"lalt", 0xA4},        {"ralt", 0xA5},    {"altgr", 0xA5},
            {"spacebar", 0x20},     {"return", 0x0D},      {"escape", 0x1B},  {"ins", 0x2D},
            {"del", 0x2E},          {"pgup", 0x21},        {"pgdn", 0x22},    {"up", 0x26},
            {"down", 0x28},         {"left", 0x25},        {"right", 0x27},
        };
        for (int n = 0; n <= 9; ++n) {
            // "num5" is the numpad's key, 0x65, while a bare "5" is found below as the digit key,
            // 0x35.
            others["num" + std::to_string(n)] = 0x60 + n;
        }
        return others;
    }();
    const std::string key = Squeezed(name);
    if (const auto found = Others.find(key); found != Others.end()) {
        return found->second;
    }
    // A name of which Squeezed leaves nothing skips the search and ends at 0.
    for (long code = 0x01; code <= 0xFE && !key.empty(); ++code) {
        // Names of letters, digits and blanks only: "Numpad -" is no name to write.
        const std::string known = NameOfKeyCode(code);
        // "Page Up" and "left mouse button" pass, "Play/Pause" and "[" do not. The cast is needed
        // because isalnum is undefined for negative char values.
        const bool plain = std::all_of(known.begin(), known.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == ' ';
        });
        // all_of is true for an empty name too, so codes without a key are ruled out by a test of
        // their own.
        if (!known.empty() && plain && Squeezed(known) == key) {
            return code;
        }
    }
    return 0;
}

// Words for the middle of a sentence, with the note in brackets: 0x05 gives "the X1 mouse button
// (the back button)", 0xBB gives "the + key (= on US keyboards)". Empty when no key has the code,
// which CodeAndKey puts into words.
std::string KeyPhrase(long code) {
    const Key* key = KeyOfCode(code);
    if (!key) {
        return {};
    }
    const std::string note = key->note ? std::string(" (") + key->note + ")" : "";
    switch (key->form) {
    case Form::Button:
        return "the " + key->name + note;
    case Form::Either:
        // No note is added here; the rows of this form, Shift, Ctrl and Alt, have none.
        return "either " + key->name + " key";
    case Form::Key:
        break;
    }
    return "the " + key->name + " key" + note;
}

// 0x51 gives "0x51, the Q key", and 0x07 gives "0x07, which no key has".
std::string CodeAndKey(long code) {
    const std::string key = KeyPhrase(code);
    return HexCode(code) + ", " + (key.empty() ? "which no key has" : key);
}

// The left mouse button, E, R and Enter. The list is fixed to the default controls; a player's own
// key bindings are not looked at.
bool PerformsTheRefusedActions(long code) {
    return code == 0x01 || code == 'E' || code == 'R' || code == 0x0D;
}

// The reason is a clause without a full stop, which callers set after a colon or inside a longer
// sentence. Empty means only that there is no objection here, not that a key has the code: 0x07
// gets an empty answer too, so KeyCodeMeaning asks NameOfKeyCode first.
std::string WhyNoOverrideKey(long code) {
    if (PerformsTheRefusedActions(code)) {
        return "the game's default controls take, drop, sell and store items with it, so it is "
               "held at every attempt, the game never refuses and quest items are never protected";
    }
    // Tab and Esc.
    if (code == 0x09 || code == 0x1B) {
        return "it closes the menus in which the game refuses actions on items (inventory, "
               "containers, trade), so the player cannot hold it there";
    }
    // The left and right Windows keys, whose combinations with E and R belong to the system.
    if (code == 0x5B || code == 0x5C) {
        return "held with E or R, the keys with which the game takes items, it opens Windows' "
               "Explorer or its Run dialog instead";
    }
    return {};
}

} // namespace preview
