// The DirectInput codes of KeyCodes.h: the keyboard's scan codes, as the game's mod menus show
// them, each with the virtual-key code of the same key.
#include "KeyCodes.h"

namespace preview {
namespace {

struct DirectInputKey {
    long scanCode, virtualKey;
};

// The keys of a full keyboard; the keys of the number pad and the extended keys (arrows, Home,
// the right Ctrl and Alt, the Windows keys) by their own codes.
constexpr DirectInputKey DirectInputKeys[] = {
    {0x01, 0x1B},
    {0x0C, 0xBD},
    {0x0D, 0xBB},
    {0x0E, 0x08},
    {0x0F, 0x09}, // Esc - = Backspace Tab
    {0x1A, 0xDB},
    {0x1B, 0xDD},
    {0x1C, 0x0D},
    {0x1D, 0xA2}, // [ ] Enter Left Ctrl
    {0x27, 0xBA},
    {0x28, 0xDE},
    {0x29, 0xC0},
    {0x2A, 0xA0},
    {0x2B, 0xDC}, // ; ' ` Left Shift \ .
    {0x33, 0xBC},
    {0x34, 0xBE},
    {0x35, 0xBF},
    {0x36, 0xA1}, // , . / Right Shift
    {0x37, 0x6A},
    {0x38, 0xA4},
    {0x39, 0x20},
    {0x3A, 0x14}, // Numpad * Alt Space Caps
    {0x45, 0x90},
    {0x46, 0x91}, // Num Lock, Scroll Lock
    {0x47, 0x67},
    {0x48, 0x68},
    {0x49, 0x69},
    {0x4A, 0x6D}, // Numpad 7 8 9 -
    {0x4B, 0x64},
    {0x4C, 0x65},
    {0x4D, 0x66},
    {0x4E, 0x6B}, // Numpad 4 5 6 +
    {0x4F, 0x61},
    {0x50, 0x62},
    {0x51, 0x63},
    {0x52, 0x60},
    {0x53, 0x6E}, // Numpad 1 2 3 0 .
    {0x56, 0xE2},
    {0x57, 0x7A},
    {0x58, 0x7B}, // <> F11 F12
    {0x9C, 0x0D},
    {0x9D, 0xA3},
    {0xB5, 0x6F},
    {0xB7, 0x2C},
    {0xB8, 0xA5}, // Numpad Enter, R Ctrl,
                  // Numpad /, Print, R Alt
    {0xC5, 0x13},
    {0xC7, 0x24},
    {0xC8, 0x26},
    {0xC9, 0x21},
    {0xCB, 0x25}, // Pause Home Up PgUp Left
    {0xCD, 0x27},
    {0xCF, 0x23},
    {0xD0, 0x28},
    {0xD1, 0x22},
    {0xD2, 0x2D}, // Right End Down PgDn Ins
    {0xD3, 0x2E},
    {0xDB, 0x5B},
    {0xDC, 0x5C},
    {0xDD, 0x5D}, // Del, Windows, Menu
};

} // namespace

long KeyOfDirectInputCode(long code) {
    // The digits, the letters and F1 to F10 run along the rows of the keyboard.
    const auto inRow = [code](long first, const char* keys) -> long {
        const std::string row = keys;
        return code >= first && code < first + static_cast<long>(row.size())
                   ? row[static_cast<std::size_t>(code - first)]
                   : 0;
    };
    for (const DirectInputKey& key : DirectInputKeys) {
        if (key.scanCode == code) {
            return key.virtualKey;
        }
    }
    if (code >= 0x3B && code <= 0x44) {
        return 0x70 + code - 0x3B;
    }
    for (const auto& [first, keys] :
         {std::pair{0x02L, "1234567890"}, std::pair{0x10L, "QWERTYUIOP"},
          std::pair{0x1EL, "ASDFGHJKL"}, std::pair{0x2CL, "ZXCVBNM"}}) {
        if (const long key = inRow(first, keys)) {
            return key;
        }
    }
    return 0;
}

} // namespace preview
