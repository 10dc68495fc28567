// Calls of the game's routines at their fixed addresses, and the one type descriptor that the
// plugin keeps in a variable.
#pragma once

#include <cstdint>

// The alias-instance-array descriptor, read once per extra-data list searched.
extern const void* AliasInstanceArrayDescriptor;

// The game's run-time dynamic cast of a polymorphic object from one type to another: the object
// as the target type, or null when it is not of that type. Nothing is raised on failure.
void* GameDynamicCast(const void* object, std::uintptr_t sourceType, const void* targetType);
