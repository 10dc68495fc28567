/*
 * Judges how a refusal sent the game on: at which address, and with which registers. WayBackOf
 * sorts the resume address by the two continuations of one site, and the ExpectResumed that takes
 * registers checks that result and then each register. The overload that takes an entry first gets
 * the expected registers from the site and the entry, and RefuseAndExpect runs the refusal and
 * passes its outcome to that overload.
 */
#include "RefusalSites.h"

#include <gtest/gtest.h>

namespace testing_run {

namespace {

const char* Named(WayBack way) {
    switch (way) {
    case WayBack::BehindTheNotice:
        return "behind the notice call";
    case WayBack::PastTheNotice:
        return "past the notice call";
    case WayBack::Elsewhere:
        break;
    }
    return "elsewhere";
}

} // namespace

WayBack WayBackOf(const RefusalSite& site, const sim::Resumed& resumed) {
    return resumed.at == site.behindNotice ? WayBack::BehindTheNotice
           : resumed.at == site.pastNotice ? WayBack::PastTheNotice
                                           : WayBack::Elsewhere;
}

bool KeptRegisters(const sim::Registers& atSite, const sim::Resumed& resumed) {
    // ESP is held against the depth recorded in resumed, not against atSite as the other four are.
    return resumed.ebx == atSite.ebx && resumed.esi == atSite.esi && resumed.edi == atSite.edi &&
           resumed.ebp == atSite.ebp && resumed.esp == resumed.espAtSite;
}

void ExpectResumed(const sim::Resumed& resumed, const RefusalSite& site,
                   const sim::Registers& atSite, WayBack way) {
    // Compared as words, so that a failure prints the way's name rather than an enum value.
    EXPECT_STREQ(Named(WayBackOf(site, resumed)), Named(way))
        << "site " << site.name << ": the game went on at " << std::hex << resumed.at;
    EXPECT_EQ(resumed.ebx, atSite.ebx) << "site " << site.name;
    EXPECT_EQ(resumed.esi, atSite.esi) << "site " << site.name;
    EXPECT_EQ(resumed.edi, atSite.edi) << "site " << site.name;
    EXPECT_EQ(resumed.ebp, atSite.ebp) << "site " << site.name;
    EXPECT_EQ(resumed.esp, resumed.espAtSite) << "site " << site.name << ": the stack's depth";
}

void ExpectResumed(const sim::Resumed& resumed, const RefusalSite& site, const void* entry,
                   WayBack way) {
    ExpectResumed(resumed, site, sim::RefusalRegisters(site.address, entry), way);
}

sim::Resumed RefuseAndExpect(const RefusalSite& site, const void* entry, WayBack way) {
    const sim::Resumed resumed = sim::RefuseAt(site.address, entry);
    // These expectations do not stop the test, so resumed is returned even after a mismatch.
    ExpectResumed(resumed, site, entry, way);
    return resumed;
}

void ExpectCallerRegisters(const sim::CallerRegisters& caller, const sim::Registers& atSite) {
    EXPECT_EQ(caller.ebx, atSite.ebx);
    EXPECT_EQ(caller.esi, atSite.esi);
    EXPECT_EQ(caller.edi, atSite.edi);
    EXPECT_EQ(caller.ebp, atSite.ebp);
}

} // namespace testing_run
