#include "GameRoutines.h"

namespace {
// Object, position of its virtual-table pointer, source class, target class, and whether a failed
// cast raises (0: it yields null).
using GameDynamicCastRoutine = void*(__cdecl*)(const void*, std::int32_t, const GameTypeDescriptor*,
                                               const GameTypeDescriptor*, std::int32_t);
} // namespace

void* GameDynamicCast(const void* object, const GameTypeDescriptor* source,
                      const GameTypeDescriptor* target) {
    const auto routine = reinterpret_cast<GameDynamicCastRoutine>(GameAddress::GameDynamicCast);
    return routine(object, 0, source, target, 0);
}
