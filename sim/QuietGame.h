// The game's notice, message-box and dynamic-cast routines answered without the test bed's call
// records, which grow on the heap: for counting the plugin's own allocations, for making one of
// them fail, and for benchmarks. Only counts and the last text shown are kept, in fixed storage.
#pragma once

namespace sim {

struct QuietCalls {
    unsigned notices = 0;
    unsigned messageBoxes = 0;
    unsigned casts = 0;
    const char* lastText = nullptr; // the text of the last notice or message box
};

// Points the game's three routines at the quiet ones; the casts answer as the recording one does.
void QuietenGameRoutines();
// Puts the recording routines back.
void RestoreGameRoutines();

QuietCalls& Quiet();

} // namespace sim
