// Which quest holds an inventory item, read from the game's own bookkeeping: the first alias
// instance, on the entry's extra-data lists, whose alias carries the quest-object flag.
#pragma once

#include "GameRecords.h"

// The owning quest of the entry's item, or null. Reads only; allocates nothing.
const GameQuest* FindOwningQuest(const InventoryEntry* entry);

// The first record of the list's chain that is an alias-instance array, or null. The list's
// presence bit is consulted first, so a list that holds none is passed over without a cast.
const AliasInstanceArray* FindAliasInstanceArray(const ExtraDataList* list);
