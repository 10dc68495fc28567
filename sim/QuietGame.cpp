/*
 * Diverts the game's three routines to counting functions by writing a jump over the start of
 * each, and later puts the saved bytes back. Casts are still answered, through CastByClass, so the
 * plugin sees the same classes.
 */
#include "QuietGame.h"

#include <cstdint>
#include <vector>

#include "GameImage.h"
#include "GameWorld.h"
#include "RelativeInstruction.h"

namespace sim {
namespace {

QuietCalls Counts;

void __cdecl QuietNotice(const char* text, std::uint32_t, std::uint32_t) {
    ++Counts.notices;
    // Keeps the pointer without copying, to stay off the heap; it is valid for as long as the
    // caller's text is.
    Counts.lastText = text;
}

std::uint32_t __cdecl QuietMessageBox(const char* text, std::uint32_t, std::uint32_t, std::uint32_t,
                                      std::uint32_t, std::uint32_t, std::uint32_t) {
    ++Counts.messageBoxes;
    Counts.lastText = text;
    return 0;
}

void* __cdecl QuietCast(const void* object, std::int32_t vfDelta, const void* sourceType,
                        const void* targetType, std::int32_t) {
    ++Counts.casts;
    // CastByClass reads the object at once, so null has to be answered here.
    if (!object || vfDelta != 0) {
        return nullptr;
    }
    return CastByClass(object, reinterpret_cast<std::uintptr_t>(sourceType),
                       reinterpret_cast<std::uintptr_t>(targetType));
}

struct Routine {
    std::uintptr_t address;
    const void* quiet;
    // Empty while the routine is not diverted; both functions below go by this.
    std::vector<std::uint8_t> saved;
};

Routine Routines[] = {
    {NoticeRoutine, reinterpret_cast<const void*>(QuietNotice), {}},
    {ShowMessageBoxRoutine, reinterpret_cast<const void*>(QuietMessageBox), {}},
    {DynamicCastRoutine, reinterpret_cast<const void*>(QuietCast), {}},
};

} // namespace

void QuietenGameRoutines() {
    for (Routine& routine : Routines) {
        if (!routine.saved.empty()) {
            continue;
        }
        // Five bytes are what the jump overwrites, and they must be read before it is written. On
        // a repeated call the check above keeps the jump itself from being saved as the original.
        // A jump leaves the caller's return address on the stack, so the quiet function returns
        // straight to the caller.
        routine.saved = ReadCode(routine.address, 5);
        WriteCode(
            routine.address,
            RelativeInstruction(routine.address, reinterpret_cast<std::uintptr_t>(routine.quiet)));
    }
    Counts = {};
}

void RestoreGameRoutines() {
    for (Routine& routine : Routines) {
        if (!routine.saved.empty()) {
            WriteCode(routine.address, routine.saved);
            // Marks the routine as restored, so a second restore does nothing and a later
            // diversion saves afresh.
            routine.saved.clear();
        }
    }
}

QuietCalls& Quiet() {
    return Counts;
}

} // namespace sim
