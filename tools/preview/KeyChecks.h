// The checks of the numbers of the Main section: the override key (a key given by its name, a
// number read in another base than meant, a code that no key has, a key with which the game's
// controls do what the plugin refuses, a DirectInput code) and the flags (a word for a number).
#pragma once

#include "IniFile.h"
#include "Warnings.h"

namespace preview {

// The key code goes through strtol with base 0, as the plugin converts it.
void CheckOverrideKey(const IniKey& key, const char* label, Warnings& warnings);

// A flag is on when its value reads as an integer other than 0; a word such as "true" reads as 0.
void CheckFlag(const IniKey& key, Warnings& warnings);

} // namespace preview
