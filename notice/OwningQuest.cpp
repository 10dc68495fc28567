/*
 * Searches an inventory entry's extra-data lists in chain order and stops at the first match. Each
 * list is narrowed to one alias-instance array, whose instances are then scanned for a quest with
 * a flagged alias. A list that yields no quest passes the search on to the next node, so null
 * comes back only when no list gave one.
 */
#include "OwningQuest.h"

#include "GameAddresses.h"
#include "GameRoutines.h"

namespace {

// Run for each list of every refusal's entry, so written into the walk, without a call of its own.
[[gnu::always_inline]] inline const AliasInstanceArray*
AliasInstanceArrayOf(const ExtraDataList* list) {
    const std::uint8_t* presence = list->presence;
    if (!presence || !(presence[AliasInstanceArrayPresenceByte] & AliasInstanceArrayPresenceBit)) {
        return nullptr;
    }
    const GameTypeDescriptor* source = TypeDescriptorAt(GameAddress::ExtraDataDescriptor);
    const GameTypeDescriptor* target = TypeDescriptorAt(GameAddress::AliasInstanceArrayDescriptor);
    for (const ExtraData* record = list->head; record; record = record->next) {
        // The cast serves only as a type test; its result is not used as the pointer.
        if (GameDynamicCast(record, source, target)) {
            // The chain record itself: the layout is read from the start of the record.
            return reinterpret_cast<const AliasInstanceArray*>(record);
        }
    }
    return nullptr;
}

// With entries null, unflagged, flagged, the third one's quest is returned: gaps and plain aliases
// are skipped and do not end the scan.
const GameQuest* FirstQuestObjectHolder(const AliasInstanceArray* array) {
    const std::uint32_t count = array->count;
    if (count == 0) {
        return nullptr;
    }
    const AliasInstance* const* entries = array->entries;
    if (!entries) {
        return nullptr;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const AliasInstance* instance = entries[i];
        if (!instance) {
            continue;
        }
        const GameQuest* quest = instance->quest;
        const QuestAlias* alias = instance->alias;
        if (quest && alias && (alias->flags & QuestObjectAliasFlag)) {
            return quest;
        }
    }
    return nullptr;
}

} // namespace

// The list must not be null, since its presence field is read unchecked; FindOwningQuest skips
// such nodes itself.
const AliasInstanceArray* FindAliasInstanceArray(const ExtraDataList* list) {
    return AliasInstanceArrayOf(list);
}

const GameQuest* FindOwningQuest(const InventoryEntry* entry) {
    if (!entry || !entry->form || !entry->extraLists) {
        return nullptr;
    }
    for (const ExtraListNode* node = entry->extraLists; node; node = node->next) {
        if (!node->list) {
            continue;
        }
        const AliasInstanceArray* array = AliasInstanceArrayOf(node->list);
        if (!array) {
            continue;
        }
        if (const GameQuest* quest = FirstQuestObjectHolder(array)) {
            return quest;
        }
    }
    return nullptr;
}
