// The keys behind Windows' virtual-key codes, by which the preview names the override key; the
// names by which a mod author may write a key where its code belongs; and the DirectInput codes
// that the game's mod menus show for the common keys, which a mod author may write there too.
#pragma once

#include <string>

namespace preview {

// The name of the key or mouse button that has the virtual-key code: "Q", "Left Shift", "left
// mouse button". Empty for a code that no key or mouse button has, which is never down.
std::string NameOfKeyCode(long code);

// The key as a sentence names it: "the Q key", "the left mouse button", "either Shift key". Empty
// for a code of no key.
std::string KeyPhrase(long code);

// The code with its key, as the preview shows it: "0x51, the Q key"; "0x2A, which no key has" for
// a code of no key.
std::string CodeAndKey(long code);

// The code in hexadecimal, as a mod author writes it: "0x51".
std::string HexCode(long code);

// The virtual-key code of a key written by its name ("F1", "LShift", "Q"), in any case and
// spacing, or 0: the names above and a few other common ones.
long KeyCodeOfName(const std::string& name);

// The virtual-key code of the key that has this DirectInput code (a scan code of the keyboard, as
// the game's mod menus show it), or 0 (DirectInputCodes.cpp).
long KeyOfDirectInputCode(long code);

// Whether the game's default controls take, drop, sell or store an item with this key: the left
// mouse button, E, R and Enter.
bool PerformsTheRefusedActions(long code);

// Why the key cannot serve as the override key: it does the refused actions itself (above), it
// closes the menus in which the game refuses (Tab, Esc), or it makes Windows take over the keys of
// those actions (the Windows keys). Empty for a key that can.
std::string WhyNoOverrideKey(long code);

} // namespace preview
