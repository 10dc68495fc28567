// The game's two refusals as a test meets them, in one table: where the game refuses, the site
// behind it where it pushes its notice call's arguments, the register that holds the refused
// item's entry there, where it goes on behind its notice call and where past the call when the
// refused action goes ahead. And the one check of how a refusal resumed the game: where, and
// with which registers.
#pragma once

#include <cstdint>

#include "GameImage.h"

namespace testing_run {

struct RefusalSite {
    const char* name;            // "A" or "B"
    std::uintptr_t address;      // where the game refuses: it loads its notice text
    std::uintptr_t followOn;     // behind it: the pushes of the notice call's arguments
    bool entryInEsi;             // the entry is in ESI there, else in EDI
    std::uintptr_t behindNotice; // where the game goes on behind its notice call
    std::uintptr_t pastNotice;   // where it goes on when the refused action goes ahead
};

inline const RefusalSite RefusalSites[] = {
    {"A", sim::SiteA, sim::SiteAFollowOn, false, sim::SiteABehindNotice, sim::SiteAOverride},
    {"B", sim::SiteB, sim::SiteBFollowOn, true, sim::SiteBBehindNotice, sim::SiteBOverride},
};
inline const RefusalSite& SiteA = RefusalSites[0];
inline const RefusalSite& SiteB = RefusalSites[1];

// Where a refusal at a site went on in the game.
enum class WayBack {
    BehindTheNotice, // the notice (or the message box) was shown
    PastTheNotice,   // the refused action goes ahead
    Elsewhere,       // anywhere else: the other site's continuations among them
};
WayBack WayBackOf(const RefusalSite& site, const sim::Resumed& resumed);

// Whether the game went on with EBX, ESI, EDI and EBP as it held them at the site, and with its
// stack as deep.
bool KeptRegisters(const sim::Registers& atSite, const sim::Resumed& resumed);

// The refusal went on where it should, with the game's registers as it held them at the site.
void ExpectResumed(const sim::Resumed& resumed, const RefusalSite& site,
                   const sim::Registers& atSite, WayBack way);
// The same for a refusal of the test bed's own (sim::RefuseAt): the entry in its register, the
// other registers the test bed's.
void ExpectResumed(const sim::Resumed& resumed, const RefusalSite& site, const void* entry,
                   WayBack way);

// The test bed's refusal of the entry at the site, checked as above; how it resumed the game.
sim::Resumed RefuseAndExpect(const RefusalSite& site, const void* entry, WayBack way);

// A game routine that the refusal called was called with the game's registers as they were at
// the site.
void ExpectCallerRegisters(const sim::CallerRegisters& caller, const sim::Registers& atSite);

} // namespace testing_run
