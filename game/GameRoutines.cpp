#include "GameRoutines.h"

#include "GameAddresses.h"

const void* AliasInstanceArrayDescriptor =
    reinterpret_cast<const void*>(GameAddress::AliasInstanceArrayType);

namespace {
// Object, position of its virtual-table pointer, source type, target type, and whether a failed
// cast raises (0: it yields null).
using DynamicCastRoutine = void*(__cdecl*)(const void*, std::int32_t, const void*, const void*,
                                           std::int32_t);
} // namespace

void* GameDynamicCast(const void* object, std::uintptr_t sourceType, const void* targetType) {
    const auto routine = reinterpret_cast<DynamicCastRoutine>(GameAddress::DynamicCast);
    return routine(object, 0, reinterpret_cast<const void*>(sourceType), targetType, 0);
}
