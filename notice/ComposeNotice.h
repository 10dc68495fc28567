// The notice text for an item and the quest that holds it, built from the configured template.
#pragma once

#include <cstddef>

#include "GameRecords.h"

// Writes the notice into notice: its first limit bytes, or all of a shorter one followed by a
// zero; the bytes behind that zero are left as they were. Without the item or the quest, the
// fallback text itself, with nothing in it replaced. False when memory for the working texts ran
// out (only a template that the one read cannot expand needs any); notice may then hold some of
// the text, which no one is to show.
[[nodiscard]] bool ComposeNotice(const GameForm* item, const GameQuest* quest, char* notice,
                                 std::size_t limit);
