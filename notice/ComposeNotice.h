// The notice text for an item and the quest that holds it, built from the configured template.
#pragma once

#include <string>

#include "GameRecords.h"

// A new text; the fallback text itself when the item or the quest is missing. May throw when
// memory runs out.
std::string ComposeNotice(const GameForm* item, const GameQuest* quest);
