// The benchmark's own way into the simulated game's code at site A, for one thread only. The test
// bed's harness keeps each run's state per thread, so that several threads can refuse at once;
// under mingw every look-up of that state goes through the emulated thread-local storage, which
// costs about two thirds of what the plugin spends on a refusal that finds no quest. This harness
// keeps its state in plain variables, so a refusal timed through it is the plugin's work, the
// game's few instructions around the site and the quiet notice routine.
#pragma once

#include <cstdint>

namespace bench {

// Where the game was resumed, and the text it held in EAX there.
struct SiteAExit {
    std::uintptr_t at; // sim::SiteABehindNotice or sim::SiteAOverride
    const char* eax;   // behind the notice call, what the notice routine left in it
};

// Points the two continuations of site A at this harness's probes, instead of the test bed's.
void EnterThroughOneThreadHarness();
// Puts the test bed's probes back.
void LeaveOneThreadHarness();

// The game refusing an action on the entry's item at site A, with the entry in EDI.
SiteAExit RefuseAtSiteA(const void* entry);

} // namespace bench
