// A stand-in for the Skyrim 1.9.32.0 executable: the game's memory at the game's own addresses,
// inside the program that links this library. It holds the game's unpatched code at both refusal
// sites with the notice call and the continuations around them, the two game routines the plugin
// calls (answered by code of this library), the data cells, and probes at every continuation
// that record the registers with which the game is resumed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// The game's addresses, as the game itself lays them out. They are written here again, apart from
// the plugin's own (game/GameAddresses.h), on purpose: a wrong constant there cannot hide behind
// the same constant here.
inline constexpr std::uintptr_t ImageStart = 0x00800000;
inline constexpr std::uintptr_t ImageEnd = 0x02000000;

inline constexpr std::uintptr_t SiteA = 0x00869F87;
inline constexpr std::uintptr_t SiteAFollowOn = 0x00869F8C;
inline constexpr std::uintptr_t SiteANoticeCall = 0x00869F91;
inline constexpr std::uintptr_t SiteABehindNotice = 0x00869F99;
inline constexpr std::uintptr_t SiteAOverride = 0x00869FA0;
inline constexpr std::uintptr_t SiteB = 0x0084ACC1;
inline constexpr std::uintptr_t SiteBFollowOn = 0x0084ACC6;
inline constexpr std::uintptr_t SiteBNoticeCall = 0x0084ACCB;
inline constexpr std::uintptr_t SiteBBehindNotice = 0x0084ACD3;
inline constexpr std::uintptr_t SiteBOverride = 0x0084ACDD;

inline constexpr std::uintptr_t DynamicCastRoutine = 0x00F51DAE;
inline constexpr std::uintptr_t ShowMessageBoxRoutine = 0x0087AC60;
// The game's own notice routine, called behind the follow-on sites; any free code address.
inline constexpr std::uintptr_t NoticeRoutine = 0x00F00000;

inline constexpr std::uintptr_t MessageBoxWordCell = 0x01B17F94;
inline constexpr std::uintptr_t NoticeTextCell = 0x01B1950C;

inline constexpr std::uint32_t RuntimeVersion = 0x09200000;

// The game's own refusal text, which the notice text cell points to.
extern const char GameNoticeText[];

// Checks that the image lies where the game's addresses are, then writes the game: code,
// routines, cells. Aborts the program when the image is misplaced.
void InitGameImage();

// Puts the game's unpatched code back at all four patch sites.
void RestoreSiteCode();

// The bytes of the game's code at an address, as they are now.
std::vector<std::uint8_t> ReadCode(std::uintptr_t address, std::size_t length);
// Overwrites game code (for tests that play another plugin's patch).
void WriteCode(std::uintptr_t address, const std::vector<std::uint8_t>& bytes);

void WriteCell(std::uintptr_t address, std::uint32_t value);

// The registers that the game holds when it reaches a site.
struct Registers {
    std::uint32_t ebx, esi, edi, ebp;
};

// What the game held when it was resumed. Behind the notice call, EAX is what the routine called
// there left in it.
struct Resumed {
    std::uintptr_t at; // the continuation reached
    std::uint32_t eax, ebx, esi, edi, ebp;
    std::uintptr_t esp;
    std::uintptr_t espAtSite; // the stack pointer with which the game jumped to the site
};

// Runs the game's code from a site, with the given registers, until it reaches one of the
// continuations behind the notice call or at the override point. Several threads may run the
// game at once; the recording routines below are for one thread at a time, so such threads put
// routines of their own at the game's routine addresses (as QuietGame.h does for one thread).
Resumed RunGameAt(std::uintptr_t site, const Registers& registers);

// The registers a game routine was called with; esp points at the return address.
struct CallerRegisters {
    std::uint32_t ebx, esi, edi, ebp;
    std::uintptr_t esp;
};

// The registers with which the game refuses an action on the entry's item at site A (entry in EDI)
// or site B (entry in ESI): recognisable values in the other registers.
Registers RefusalRegisters(std::uintptr_t site, const void* entry);
inline constexpr std::uint32_t SentinelEbx = 0x0B0B0B0B, SentinelEsi = 0x05050505,
                               SentinelEdi = 0x0D0D0D0D, SentinelEbp = 0x0E0E0E0E;

// The game refusing that action: RunGameAt with those registers.
Resumed RefuseAt(std::uintptr_t site, const void* entry);

// A call of the game's notice routine: the text and the other two arguments.
struct NoticeCall {
    std::string text;
    std::uintptr_t textAddress;
    std::uint32_t second, third;
    CallerRegisters caller;
};

// A call of the game's message-box routine: the text and all seven arguments.
struct MessageBoxCall {
    std::string text;
    std::uint32_t arguments[7];
    CallerRegisters caller;
};

// A call of the game's dynamic cast, with all five arguments.
struct CastCall {
    const void* object;
    std::int32_t vfDelta;
    std::uintptr_t sourceType;
    std::uintptr_t targetType;
    std::int32_t isReference;
};

// What the game's routines were asked since the last ClearCalls.
struct GameCalls {
    std::vector<NoticeCall> notices;
    std::vector<MessageBoxCall> messageBoxes;
    std::vector<CastCall> casts;
};
const GameCalls& Calls();
void ClearCalls();

} // namespace sim
