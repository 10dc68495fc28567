// The code pages of the game's languages, and the note for a text that reads otherwise in some of
// them: the game shows a text's bytes in the code page of the player's Windows, so a text beyond
// ASCII is right only for the languages of one code page.
#pragma once

#include <string>

#include "IniFile.h"
#include "Warnings.h"

namespace preview {

// `value` in the bytes that the plugin gets. No note for a text that reads alike in all of them,
// which every ASCII text does.
void NoteOtherLanguages(const IniKey& key, const std::string& label, const std::string& value,
                        Warnings& warnings);

} // namespace preview
