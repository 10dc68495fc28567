#include "OneThreadGame.h"

#include <vector>

#include "GameImage.h"
#include "RelativeInstruction.h"

// The harness enters site A as the game does, with the entry in EDI, on its own stack, which it
// notes in a plain variable; a probe at either continuation goes back to that stack and returns
// the continuation's number in EDX with the game's EAX as it was.
extern "C" {
std::uint64_t BenchRefuseAtSiteA(const void* entry);
void BenchBehindNoticeA();
void BenchOverrideA();
std::uintptr_t BenchHarnessEsp;
std::uintptr_t BenchSiteA = sim::SiteA;
}

asm(R"(
    .intel_syntax noprefix
    .text
    .globl _BenchRefuseAtSiteA
_BenchRefuseAtSiteA:
    push ebx
    push esi
    push edi
    push ebp
    mov edi, [esp + 20]
    mov [_BenchHarnessEsp], esp
    jmp DWORD PTR [_BenchSiteA]

    .globl _BenchBehindNoticeA
_BenchBehindNoticeA:
    xor edx, edx
    jmp BenchLeaveGame
    .globl _BenchOverrideA
_BenchOverrideA:
    mov edx, 1
BenchLeaveGame:
    mov esp, [_BenchHarnessEsp]
    pop ebp
    pop edi
    pop esi
    pop ebx
    ret
    .att_syntax prefix
)");

namespace bench {
namespace {

struct Probe {
    std::uintptr_t continuation;
    void (*probe)();
    std::vector<std::uint8_t> saved; // the test bed's jump, while this harness's is in its place
};

Probe Probes[] = {{sim::SiteABehindNotice, BenchBehindNoticeA, {}},
                  {sim::SiteAOverride, BenchOverrideA, {}}};

} // namespace

void EnterThroughOneThreadHarness() {
    for (Probe& probe : Probes) {
        if (probe.saved.empty()) {
            probe.saved = sim::ReadCode(probe.continuation, 5);
            sim::WriteCode(probe.continuation,
                           sim::RelativeInstruction(probe.continuation,
                                                    reinterpret_cast<std::uintptr_t>(probe.probe)));
        }
    }
}

void LeaveOneThreadHarness() {
    for (Probe& probe : Probes) {
        if (!probe.saved.empty()) {
            sim::WriteCode(probe.continuation, probe.saved);
            probe.saved.clear();
        }
    }
}

SiteAExit RefuseAtSiteA(const void* entry) {
    const std::uint64_t exit = BenchRefuseAtSiteA(entry);
    const auto eax = static_cast<std::uintptr_t>(exit & 0xFFFFFFFFu);
    return {(exit >> 32) ? sim::SiteAOverride : sim::SiteABehindNotice,
            reinterpret_cast<const char*>(eax)};
}

} // namespace bench
