// The checks of a settings file's sections and lines: unknown and misspelt keys and sections,
// keys and sections given again, keys outside any section or without '=', lines starting with #,
// pool keys out of place, section headers without their ], and files that hold no section at all
// or NUL bytes. The texts of the pool's keys are checked as texts (TextChecks.h).
#pragma once

#include <optional>
#include <string>

#include "EncodingChecks.h"
#include "IniFile.h"
#include "Warnings.h"

namespace preview {

// The one warning for a file that is no settings file to the reader: NUL bytes, or no section.
std::optional<std::string> NoSettingsFile(const IniFile& file);

// The keys above the first section header; those that the UTF-8 mark on line 1 hides, or its line,
// are the mark's warning.
void CheckKeysOutsideSections(const IniFile& file, const MarkOnLine1& mark, Warnings& warnings);

// A section given again, or one that the plugin does not know, gets one warning for all its keys;
// the keys of a known section are checked one by one.
void CheckSection(const IniFile& file, std::size_t s, Warnings& warnings);

} // namespace preview
