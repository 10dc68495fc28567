// The stubs are frameless machine code. A refusal stub passes the entry in EDI (site A) or ESI
// (site B) to GetRefusalText and resumes the game with the text in EAX: behind the game's notice
// call when the handler's decision in EDX says the override key was down, else at the follow-on
// site where the game passes EAX on as the notice text. A message-box stub shows the text in EAX
// with the game's message-box routine and resumes behind the game's notice call. EBX, ESI, EDI, EBP
// and ESP are left as they were. The word that the message-box stubs pass on is captured here, when
// the DLL is mapped.
#include "HookStubs.h"

#include <cstddef>

#include <windows.h>

#include "GameAddresses.h"
#include "GameRoutines.h"
#include "InitOrder.h"
#include "RefusalHandler.h"

std::uint32_t MessageBoxWord;

namespace {

// The DLL is mapped in processes other than the game too (the editor, tools), where the game's
// cell may not exist: there the word stays 0 instead of the mapping crashing.
bool IsReadable(std::uintptr_t address, std::size_t size) {
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof region) == 0) {
        return false;
    }
    constexpr DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                               PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    const auto regionEnd = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
    return region.State == MEM_COMMIT && (region.Protect & readable) &&
           !(region.Protect & PAGE_GUARD) && address + size <= regionEnd;
}

// The first of the module's static initialisers, ahead of the settings' built-in texts.
__attribute__((constructor(MessageBoxWordInitPriority))) void CaptureMessageBoxWord() {
    if (IsReadable(GameAddress::MessageBoxWordCell, sizeof MessageBoxWord)) {
        MessageBoxWord = *reinterpret_cast<const std::uint32_t*>(GameAddress::MessageBoxWordCell);
    }
}

} // namespace

// Where the stubs go back into the game, read by indirect jumps so that the code needs no
// relocation against a fixed address.
extern "C" {
[[gnu::used]] extern const std::uintptr_t StubAResume = GameAddress::SiteAFollowOn;
[[gnu::used]] extern const std::uintptr_t StubAOverride = GameAddress::SiteAOverride;
[[gnu::used]] extern const std::uintptr_t StubABehindNotice = GameAddress::SiteABehindNotice;
[[gnu::used]] extern const std::uintptr_t StubBResume = GameAddress::SiteBFollowOn;
[[gnu::used]] extern const std::uintptr_t StubBOverride = GameAddress::SiteBOverride;
[[gnu::used]] extern const std::uintptr_t StubBBehindNotice = GameAddress::SiteBBehindNotice;
// The game's message box, called with the seven arguments its declaration names.
[[gnu::used]] extern const GameShowMessageBoxRoutine StubGameShowMessageBox =
    reinterpret_cast<GameShowMessageBoxRoutine>(GameAddress::GameShowMessageBox);
}

asm(R"(
    .intel_syntax noprefix
    .text

    .macro REFUSAL_STUB name, entry, resume, override
    .globl _\name
    .def _\name; .scl 2; .type 32; .endef
_\name:
    push \entry
    call _GetRefusalText@4
    test edx, edx
    jnz 1f
    jmp dword ptr [_\resume]
1:  jmp dword ptr [_\override]
    .endm

    # The game's message-box routine takes (GameRoutines.h): text, 0, 0, 25, 4, the message-box
    # word, 0.
    .macro MESSAGE_BOX_STUB name, resume
    .globl _\name
    .def _\name; .scl 2; .type 32; .endef
_\name:
    push 0
    push dword ptr [_MessageBoxWord]
    push 4
    push 25
    push 0
    push 0
    push eax
    call dword ptr [_StubGameShowMessageBox]
    add esp, 28
    jmp dword ptr [_\resume]
    .endm

    REFUSAL_STUB RefusalStubA, edi, StubAResume, StubAOverride
    REFUSAL_STUB RefusalStubB, esi, StubBResume, StubBOverride
    MESSAGE_BOX_STUB MessageBoxStubA, StubABehindNotice
    MESSAGE_BOX_STUB MessageBoxStubB, StubBBehindNotice

    .att_syntax prefix
)");
