// What the preview prints, and how it reaches the mod author. Its text is UTF-8 inside; the game's
// texts (the notices, the log, the settings' values) are bytes of Windows' ANSI code page and are
// turned into the characters the game shows for them. A console gets the characters themselves
// (its own code page is not the ANSI one), a file or a pipe gets UTF-8, which any editor shows.
#pragma once

#include <string>

#include "CodePages.h"

namespace preview {

// Everything goes to standard output, errors too, so that "> preview.txt" keeps all of it.
void Print(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
// "tamsorrel-preview: " and the reason, on a line of its own.
void Complain(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
// The plugin's own standard output is captured while it runs: the preview's text is written out
// at once so that the two never mix.
void FlushOutput();

// True when the preview was started with a console of its own, as a double-click on it or a
// folder dropped onto it starts it, and reads and writes there: the window closes when it ends.
// Asked at the start, before anything else could share the console.
bool OwnsItsConsole();
// Asks for Enter and waits for it (or for the end of the input).
void WaitForEnter();

} // namespace preview
