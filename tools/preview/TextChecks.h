// The checks of the texts that the player sees: Message, FallbackMessage and the messages of the
// pool. Misspelt and unclosed placeholders, placeholders where none are replaced, a ; meant as a
// comment, values that the plugin cuts or Windows wraps, empty texts, and their encoding.
#pragma once

#include <string>

#include "IniFile.h"
#include "Warnings.h"

namespace preview {

// A text value; `expands` when the plugin replaces placeholders in it.
void CheckText(const IniKey& key, const std::string& label, bool expands, Warnings& warnings);

// A text that the plugin reads as empty, which the player then sees.
void CheckEmptyText(const IniKey& key, const std::string& label, const std::string& read,
                    Warnings& warnings);

} // namespace preview
