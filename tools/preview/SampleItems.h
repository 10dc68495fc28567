// The items the preview refuses, built in the simulated game: one held by a quest with a name,
// one by a quest with only an editor id, one without a display name, one held by no quest.
#pragma once

#include <string>
#include <vector>

#include "GameRecords.h"

namespace preview {

struct SampleItem {
    std::string description; // what the item is, for the reader of the preview
    std::string item;        // the item alone, such as "Brass Key" [0005B1A0]
    const InventoryEntry* entry;
    bool heldByQuest;
};

std::vector<SampleItem> MakeSampleItems();

} // namespace preview
