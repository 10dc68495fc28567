// The stubs are frameless machine code. A refusal stub passes the entry in EDI (site A) or ESI
// (site B) to GetRefusalText and resumes the game with the text in EAX: behind the game's notice
// call when the handler's decision in EDX says the override key was down, else at the follow-on
// site where the game passes EAX on as the notice text. A message-box stub shows the text in EAX
// with the game's message-box routine and resumes behind the game's notice call. EBX, ESI, EDI, EBP
// and ESP are left as they were. The word that the message-box stubs pass on is captured here, when
// the DLL is mapped.
#include "HookStubs.h"

#include "GameAddresses.h"
#include "GameMemory.h"
#include "GameRoutines.h"
#include "InitOrder.h"
#include "PatchTable.h"
#include "RefusalHandler.h"

std::uint32_t MessageBoxWord;

namespace {

// The DLL is mapped in processes other than the game too (the editor, tools), where the game's
// cell may not exist: there the word stays 0 instead of the mapping crashing. The first of the
// module's static initialisers, ahead of the settings' built-in texts.
__attribute__((constructor(MessageBoxWordInitPriority))) void CaptureMessageBoxWord() {
    if (IsReadable(GameAddress::MessageBoxWordCell, sizeof MessageBoxWord)) {
        MessageBoxWord = *reinterpret_cast<const std::uint32_t*>(GameAddress::MessageBoxWordCell);
    }
}

// The row of the patch table whose jump leads to the stub. Evaluated while compiling: a stub
// without a row reads past the table's end, which does not compile.
constexpr const PatchSite& RowOf(void (*stub)()) {
    std::size_t row = 0;
    while (row < PatchSiteCount && PatchSites[row].target != stub) {
        ++row;
    }
    return PatchSites[row];
}

} // namespace

extern "C" {
// The game's message box, called with the seven arguments its declaration names.
[[gnu::used]] extern const GameShowMessageBoxRoutine StubGameShowMessageBox =
    reinterpret_cast<GameShowMessageBoxRoutine>(GameAddress::GameShowMessageBox);
}

asm(R"(
    .intel_syntax noprefix
    .text

    .macro REFUSAL_STUB name, entry, resume, overridden
    .globl _\name
    .def _\name; .scl 2; .type 32; .endef
_\name:
    push \entry
    call _GetRefusalText@4
    test edx, edx
    jnz 1f
    jmp dword ptr [_\resume]
1:  jmp dword ptr [_\overridden]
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

    .att_syntax prefix
)");

// Each stub is made from its row of the patch table, all of it while the DLL is built: the
// register that a refusal stub pushes is checked against the row's, and a stub goes back into the
// game by an indirect jump through a cell that holds the row's continuation, so that its code
// needs no relocation against a fixed address.
#define ROW_CELL(stub, name, value)                                                                \
    extern "C" [[gnu::used]] constinit const std::uintptr_t stub##name = RowOf(stub).value

#define REFUSAL_STUB_OF_ROW(stub, reg)                                                             \
    static_assert(RowOf(stub).entry == EntryRegister::reg,                                         \
                  #stub " pushes the register that its row names");                                \
    ROW_CELL(stub, Resume, resume);                                                                \
    ROW_CELL(stub, ResumeOverridden, resumeOverridden);                                            \
    asm(".intel_syntax noprefix\n REFUSAL_STUB " #stub ", " #reg ", " #stub "Resume, " #stub       \
        "ResumeOverridden\n .att_syntax prefix")

#define MESSAGE_BOX_STUB_OF_ROW(stub)                                                              \
    static_assert(RowOf(stub).entry == EntryRegister::None, #stub " takes the text in EAX");       \
    ROW_CELL(stub, Resume, resume);                                                                \
    asm(".intel_syntax noprefix\n MESSAGE_BOX_STUB " #stub ", " #stub "Resume\n .att_syntax "      \
        "prefix")

REFUSAL_STUB_OF_ROW(RefusalStubA, Edi);
REFUSAL_STUB_OF_ROW(RefusalStubB, Esi);
MESSAGE_BOX_STUB_OF_ROW(MessageBoxStubA);
MESSAGE_BOX_STUB_OF_ROW(MessageBoxStubB);
