// The game's routines that the plugin calls at their fixed addresses, and the type descriptors
// that its dynamic cast compares.
#pragma once

#include <cstdint>

#include "GameAddresses.h"

// The compiler runtime's description of a class, which the game's dynamic cast compares. The
// plugin only passes its address on.
struct GameTypeDescriptor;

// The type descriptor at one of the game's fixed addresses.
inline const GameTypeDescriptor* TypeDescriptorAt(std::uintptr_t address) {
    return reinterpret_cast<const GameTypeDescriptor*>(address);
}

// The game's run-time dynamic cast of a polymorphic object from one class to another: the object
// as the target class, or null when it is not of that class. Nothing is raised on failure. Called
// straight at the game's address, as often as a refusal walks the records, with no call of the
// plugin's own in between.
inline void* GameDynamicCast(const void* object, const GameTypeDescriptor* source,
                             const GameTypeDescriptor* target) {
    // Object, position of its virtual-table pointer, source class, target class, and whether a
    // failed cast raises (0: it yields null).
    using Routine = void*(__cdecl*)(const void*, std::int32_t, const GameTypeDescriptor*,
                                    const GameTypeDescriptor*, std::int32_t);
    return reinterpret_cast<Routine>(GameAddress::GameDynamicCast)(object, 0, source, target, 0);
}

// The game's message box: it shows the text and returns when the player has closed it; the result
// is of no use. Only the message-box stubs call it, as machine code, with these seven arguments:
// the text, 0, 0, 25, 4, the message-box word captured when the DLL was mapped, 0.
using GameShowMessageBoxRoutine = std::int32_t(__cdecl*)(const char* text, std::int32_t,
                                                         std::int32_t, std::int32_t, std::int32_t,
                                                         std::uint32_t messageBoxWord,
                                                         std::int32_t);
