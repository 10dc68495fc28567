// The four entry points that the patched game code jumps to. They are never called: each is
// entered by a jump with the game's registers and stack as they are at the site, and leaves by a
// jump back into the game.
#pragma once

extern "C" {
void RefusalStubA();
void RefusalStubB();
void MessageBoxStubA();
void MessageBoxStubB();
}
