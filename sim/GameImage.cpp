#include "GameImage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "GameWorld.h"
#include "RelativeInstruction.h"

// The game's address space: an uninitialised section of this program, placed by the linker at
// the image start (see sim/CMakeLists.txt) so that it covers every game address the plugin uses.
asm(R"(
    .section .game,"bw"
    .globl _GameImage
_GameImage:
    .space 0x1800000
    .text
)");
extern "C" std::uint8_t GameImage[];

namespace sim {

GameCalls Recorded;

namespace {

// The pages of game code are executable and read-only, as in the game.
constexpr std::uintptr_t CodeStart = 0x00840000;
constexpr std::uintptr_t CodeEnd = 0x00F60000;

void Protect(std::uintptr_t start, std::uintptr_t end, DWORD protection) {
    DWORD previous;
    // Not VirtualProtect itself: tests put a double in its place to watch the plugin's calls.
    if (!VirtualProtectEx(GetCurrentProcess(), reinterpret_cast<void*>(start), end - start,
                          protection, &previous)) {
        std::fprintf(stderr, "sim: cannot protect game memory at %08X\n", start);
        std::abort();
    }
}

void Put(std::uintptr_t address, std::initializer_list<std::uint8_t> bytes) {
    std::memcpy(reinterpret_cast<void*>(address), bytes.begin(), bytes.size());
}

void PutRelative(std::uintptr_t address, std::uint8_t opcode, std::uintptr_t target) {
    const std::vector<std::uint8_t> bytes = RelativeInstruction(address, target, opcode);
    std::memcpy(reinterpret_cast<void*>(address), bytes.data(), bytes.size());
}

void PutJump(std::uintptr_t address, const void* target) {
    PutRelative(address, 0xE9, reinterpret_cast<std::uintptr_t>(target));
}

void PutSiteCode(std::uintptr_t site) {
    // The game's own bytes, written here apart from the plugin's table of what it expects there.
    Put(site, {0xA1, 0x0C, 0x95, 0xB1, 0x01});     // mov eax, [0x01B1950C]
    Put(site + 5, {0x6A, 0x01, 0x6A, 0x00, 0x50}); // push 1; push 0; push eax
}

} // namespace
} // namespace sim

// The harness that enters the game's code and the probes at the continuations. RunGameAt keeps
// its own registers and stack pointer, loads the game's registers and jumps to the site; a probe
// records the registers it was reached with and returns from the harness on its saved stack.
// What a run keeps belongs to the thread that runs it, so that several threads can run the
// game's code at once.
extern "C" {
void SimEnterGame(std::uintptr_t site, const sim::Registers* registers, std::uintptr_t* harnessEsp);
// Called by a probe with the registers it was reached with (ebx, esi, edi, ebp, continuation,
// eax, laid out on the game's stack); returns the stack pointer to resume the harness on.
std::uintptr_t __cdecl SimProbeReached(const std::uint32_t* frame);
void SimProbeBehindNoticeA();
void SimProbeOverrideA();
void SimProbeBehindNoticeB();
void SimProbeOverrideB();
std::uint32_t SimCaller[5]; // ebx, esi, edi, ebp, esp at the entry of a game routine
void SimNoticeEntry();
void SimShowMessageBoxEntry();
}

asm(R"(
    .intel_syntax noprefix
    .text
    .globl _SimEnterGame
_SimEnterGame:
    push ebx
    push esi
    push edi
    push ebp
    mov eax, [esp + 20]
    mov ecx, [esp + 24]
    mov edx, [esp + 28]
    mov [edx], esp
    mov ebx, [ecx + 0]
    mov esi, [ecx + 4]
    mov edi, [ecx + 8]
    mov ebp, [ecx + 12]
    jmp eax

    .macro PROBE name, continuation
    .globl _\name
_\name:
    push eax
    push \continuation
    jmp SimCapture
    .endm

    PROBE SimProbeBehindNoticeA, 0x00869F99
    PROBE SimProbeOverrideA, 0x00869FA0
    PROBE SimProbeBehindNoticeB, 0x0084ACD3
    PROBE SimProbeOverrideB, 0x0084ACDD

    # The game's registers go onto its own stack, below its stack pointer, which the frame's
    # address then tells.
SimCapture:
    push ebp
    push edi
    push esi
    push ebx
    push esp
    call _SimProbeReached
    mov esp, eax
    pop ebp
    pop edi
    pop esi
    pop ebx
    ret

    # The game's notice and message-box routines note their caller's registers, then go on into
    # the code that records their arguments.
    .macro CALLER_PROBE name, routine
    .globl _\name
_\name:
    mov [_SimCaller + 0], ebx
    mov [_SimCaller + 4], esi
    mov [_SimCaller + 8], edi
    mov [_SimCaller + 12], ebp
    mov [_SimCaller + 16], esp
    jmp \routine
    .endm

    CALLER_PROBE SimNoticeEntry, _SimNoticeRoutine
    CALLER_PROBE SimShowMessageBoxEntry, _SimShowMessageBox
    .att_syntax prefix
)");

namespace sim {
namespace {

// The run in progress on this thread: where the harness left its stack, and what the probe saw.
struct Run {
    std::uintptr_t harnessEsp;
    Resumed resumed;
};
thread_local Run ThisRun;

} // namespace
} // namespace sim

std::uintptr_t SimProbeReached(const std::uint32_t* frame) {
    sim::Resumed& resumed = sim::ThisRun.resumed;
    resumed.ebx = frame[0];
    resumed.esi = frame[1];
    resumed.edi = frame[2];
    resumed.ebp = frame[3];
    resumed.at = frame[4];
    resumed.eax = frame[5];
    resumed.esp = reinterpret_cast<std::uintptr_t>(frame + 6);
    return sim::ThisRun.harnessEsp;
}

namespace sim {

const char GameNoticeText[] = "This is a quest item.";

namespace {
CallerRegisters Caller() {
    return {SimCaller[0], SimCaller[1], SimCaller[2], SimCaller[3], SimCaller[4]};
}
} // namespace
} // namespace sim

// The game's notice routine: text, then the two constants pushed before it.
extern "C" void __cdecl SimNoticeRoutine(const char* text, std::uint32_t second,
                                         std::uint32_t third) {
    sim::Recorded.notices.push_back({text ? text : "(null)", reinterpret_cast<std::uintptr_t>(text),
                                     second, third, sim::Caller()});
}

extern "C" std::uint32_t __cdecl SimShowMessageBox(const char* text, std::uint32_t a2,
                                                   std::uint32_t a3, std::uint32_t a4,
                                                   std::uint32_t a5, std::uint32_t a6,
                                                   std::uint32_t a7) {
    const auto first = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text));
    sim::Recorded.messageBoxes.push_back(
        {text ? text : "(null)", {first, a2, a3, a4, a5, a6, a7}, sim::Caller()});
    return 0x1234; // the plugin must not rely on it
}

namespace sim {
namespace {

void* __cdecl SimDynamicCast(const void* object, std::int32_t vfDelta, const void* sourceType,
                             const void* targetType, std::int32_t isReference) {
    Recorded.casts.push_back({object, vfDelta, reinterpret_cast<std::uintptr_t>(sourceType),
                              reinterpret_cast<std::uintptr_t>(targetType), isReference});
    if (!object || vfDelta != 0) {
        return nullptr;
    }
    return CastByClass(object, reinterpret_cast<std::uintptr_t>(sourceType),
                       reinterpret_cast<std::uintptr_t>(targetType));
}

void PutGameCode() {
    PutSiteCode(SiteA);
    PutRelative(SiteANoticeCall, 0xE8, NoticeRoutine); // call the notice routine
    Put(SiteANoticeCall + 5, {0x83, 0xC4, 0x0C});      // add esp, 12
    PutJump(SiteABehindNotice, reinterpret_cast<const void*>(SimProbeBehindNoticeA));
    Put(SiteABehindNotice + 5, {0xCC, 0xCC});
    PutJump(SiteAOverride, reinterpret_cast<const void*>(SimProbeOverrideA));

    PutSiteCode(SiteB);
    PutRelative(SiteBNoticeCall, 0xE8, NoticeRoutine);
    Put(SiteBNoticeCall + 5, {0x83, 0xC4, 0x0C});
    PutJump(SiteBBehindNotice, reinterpret_cast<const void*>(SimProbeBehindNoticeB));
    Put(SiteBBehindNotice + 5, {0xCC, 0xCC, 0xCC, 0xCC, 0xCC});
    PutJump(SiteBOverride, reinterpret_cast<const void*>(SimProbeOverrideB));

    PutJump(NoticeRoutine, reinterpret_cast<const void*>(SimNoticeEntry));
    PutJump(ShowMessageBoxRoutine, reinterpret_cast<const void*>(SimShowMessageBoxEntry));
    PutJump(DynamicCastRoutine, reinterpret_cast<const void*>(SimDynamicCast));
}

} // namespace

void InitGameImage() {
    const auto start = reinterpret_cast<std::uintptr_t>(GameImage);
    if (start != ImageStart) {
        std::fprintf(stderr, "sim: the game image lies at %08X instead of %08X\n", start,
                     ImageStart);
        std::abort();
    }
    Protect(CodeStart, CodeEnd, PAGE_EXECUTE_READWRITE);
    PutGameCode();
    Protect(CodeStart, CodeEnd, PAGE_EXECUTE_READ);

    WriteCell(NoticeTextCell,
              static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(GameNoticeText)));
    FlushInstructionCache(GetCurrentProcess(), nullptr, 0);
}

void RestoreSiteCode() {
    Protect(CodeStart, CodeEnd, PAGE_EXECUTE_READWRITE);
    PutSiteCode(SiteA);
    PutSiteCode(SiteB);
    Protect(CodeStart, CodeEnd, PAGE_EXECUTE_READ);
    FlushInstructionCache(GetCurrentProcess(), nullptr, 0);
}

std::vector<std::uint8_t> ReadCode(std::uintptr_t address, std::size_t length) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(address);
    return {bytes, bytes + length};
}

void WriteCode(std::uintptr_t address, const std::vector<std::uint8_t>& bytes) {
    Protect(CodeStart, CodeEnd, PAGE_EXECUTE_READWRITE);
    std::memcpy(reinterpret_cast<void*>(address), bytes.data(), bytes.size());
    Protect(CodeStart, CodeEnd, PAGE_EXECUTE_READ);
    FlushInstructionCache(GetCurrentProcess(), nullptr, 0);
}

void WriteCell(std::uintptr_t address, std::uint32_t value) {
    std::memcpy(reinterpret_cast<void*>(address), &value, sizeof value);
}

Resumed RunGameAt(std::uintptr_t site, const Registers& registers) {
    SimEnterGame(site, &registers, &ThisRun.harnessEsp);
    ThisRun.resumed.espAtSite = ThisRun.harnessEsp;
    return ThisRun.resumed;
}

Registers RefusalRegisters(std::uintptr_t site, const void* entry) {
    const auto pointer = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(entry));
    Registers registers{SentinelEbx, SentinelEsi, SentinelEdi, SentinelEbp};
    (site == SiteB ? registers.esi : registers.edi) = pointer;
    return registers;
}

Resumed RefuseAt(std::uintptr_t site, const void* entry) {
    return RunGameAt(site, RefusalRegisters(site, entry));
}

const GameCalls& Calls() {
    return Recorded;
}

void ClearCalls() {
    Recorded = {};
}

} // namespace sim
