// The patch table: a row for each place in the game's code that is bent into a stub, with the
// game's code there, the stub, the register in which the stub finds the entry and where it goes
// back into the game. The stubs are made from their rows while the DLL is built (HookStubs.cpp);
// the plugin checks and writes the sites by the same rows (plugin/PatchSites.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "GameAddresses.h"
#include "HookStubs.h"

// Where the game holds the refused item's inventory entry when it reaches a site; a message-box
// stub takes the text in EAX instead.
enum class EntryRegister { None, Edi, Esi };

// A place in the game's code that is bent into a stub: one row says all there is to it.
struct PatchSite {
    std::uintptr_t address;          // where the jump to the stub is written
    SiteCode expected;               // the game's unchanged code there, in address order
    void (*target)();                // the stub
    EntryRegister entry;             // where the stub finds the entry
    std::uintptr_t resume;           // where the stub goes back into the game
    std::uintptr_t resumeOverridden; // where a refusal stub goes back with the override key down
    bool onlyWithMessageBox;         // written only when the text is shown in a message box
};

// In the order of verification and installation. Each follow-on site begins where its first site
// ends, and its jump is where the refusal stub goes back to: with the message box on, a refusal
// leads on into the message-box stub.
inline constexpr PatchSite PatchSites[] = {
    {GameAddress::SiteA, LoadNoticeTextCode, RefusalStubA, EntryRegister::Edi,
     GameAddress::SiteAFollowOn, GameAddress::SiteAOverride, false},
    {GameAddress::SiteB, LoadNoticeTextCode, RefusalStubB, EntryRegister::Esi,
     GameAddress::SiteBFollowOn, GameAddress::SiteBOverride, false},
    {GameAddress::SiteAFollowOn, PushNoticeArgumentsCode, MessageBoxStubA, EntryRegister::None,
     GameAddress::SiteABehindNotice, 0, true},
    {GameAddress::SiteBFollowOn, PushNoticeArgumentsCode, MessageBoxStubB, EntryRegister::None,
     GameAddress::SiteBBehindNotice, 0, true},
};
inline constexpr std::size_t PatchSiteCount = sizeof PatchSites / sizeof PatchSites[0];

static_assert(PatchSites[2].address == PatchSites[0].address + SiteCodeLength &&
                  PatchSites[3].address == PatchSites[1].address + SiteCodeLength,
              "a follow-on site begins where its first site ends");
static_assert(PatchSites[0].resume == PatchSites[2].address &&
                  PatchSites[1].resume == PatchSites[3].address,
              "a refusal stub goes back to its follow-on site");
