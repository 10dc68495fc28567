// A stand-in for the plugin, for the preview's tests: it exports the two entry points under the
// names the script extender looks for and prints the name of each call it gets. Built with one of
// the definitions below, it misbehaves at one moment, by its number: 1 its loading (its static
// initialisers, while Windows loads it), 2 the query, 3 the load, 4 the refusal at site A, which
// its load sends to the stand-in through a jump written there.
//   REFUSES_AT  the query or the load returns false
//   CRASHES_AT  it crashes, with the first instruction of CrashHere
//   HANGS_AT    it never returns
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <windows.h>

#include "ExtenderRecords.h"
#include "GameAddresses.h"

#ifndef REFUSES_AT
#define REFUSES_AT 0
#endif
#ifndef CRASHES_AT
#define CRASHES_AT 0
#endif
#ifndef HANGS_AT
#define HANGS_AT 0
#endif

namespace {

enum Moment { Loading = 1, Query = 2, Load = 3, Refusal = 4 };

} // namespace

// Writes to address 0 with its very first instruction, so that the crash lies at the address
// that the export gives.
extern "C" __attribute__((dllexport, naked, noinline)) void CrashHere() {
    asm volatile("movl $0, 0");
}

extern "C" __attribute__((dllexport, noinline)) void HangHere() {
    for (;;) {
        Sleep(INFINITE);
    }
}

namespace {

void Misbehave(int moment) {
    if (CRASHES_AT == moment) {
        CrashHere();
    }
    if (HANGS_AT == moment) {
        HangHere();
    }
}

const bool Initialised = (Misbehave(Loading), true);

// The game's code at site A jumps to the target instead.
void JumpAtSiteA(void (*target)()) {
    auto* site = reinterpret_cast<std::uint8_t*>(GameAddress::SiteA);
    const auto distance = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(target) -
                                                    (GameAddress::SiteA + 5));
    DWORD old = 0;
    VirtualProtect(site, 5, PAGE_EXECUTE_READWRITE, &old);
    site[0] = 0xE9;
    std::memcpy(site + 1, &distance, 4);
    VirtualProtect(site, 5, old, &old);
    FlushInstructionCache(GetCurrentProcess(), site, 5);
}

} // namespace

extern "C" __attribute__((dllexport)) bool SKSEPlugin_Query(const ExtenderInterface*,
                                                            PluginDescription* info) {
    std::puts("query");
    info->infoVersion = PluginDescriptionLayoutVersion;
    info->name = "stand-in";
    info->version = Initialised ? 1 : 0;
    Misbehave(Query);
    return REFUSES_AT != Query;
}

extern "C" __attribute__((dllexport)) bool SKSEPlugin_Load(const ExtenderInterface*) {
    std::puts("load");
    Misbehave(Load);
    if (CRASHES_AT == Refusal) {
        JumpAtSiteA(CrashHere);
    } else if (HANGS_AT == Refusal) {
        JumpAtSiteA(HangHere);
    }
    return REFUSES_AT != Load;
}
