// The four entry points that the patched game code jumps to, and the word that the message-box
// stubs hand to the game's message-box routine. The stubs are never called: each is entered by a
// jump with the game's registers and stack as they are at its site (PatchTable.h), and leaves by
// a jump back into the game.
#pragma once

#include <cstdint>

extern "C" {
void RefusalStubA();
void RefusalStubB();
void MessageBoxStubA();
void MessageBoxStubB();

// The game's word handed to its message-box routine, captured once when the DLL is mapped.
extern std::uint32_t MessageBoxWord;
}
