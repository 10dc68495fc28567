/*
 * Builds game records as zero-filled byte blocks, writing fields at fixed offsets and handing the
 * blocks out as typed const pointers. The builders nest: instances go into arrays, arrays into a
 * linked chain, chains into lists and lists into an entry's nodes. Blocks owns the memory, so a
 * record may point at others without owning them, until ReleaseWorld frees them together.
 * CastByClass answers casts from the class value that Record writes at the start of a record.
 */
#include "GameWorld.h"

#include <cstring>
#include <memory>
#include <string>

namespace sim {
namespace {

// Growth of the vector moves the owning pointers, not the blocks, so addresses already stored in
// records stay valid.
std::vector<std::unique_ptr<std::uint8_t[]>> Blocks;

// A zeroed block that lives until ReleaseWorld; records are written into it at their offsets.
std::uint8_t* Allocate(std::size_t size) {
    Blocks.push_back(std::make_unique<std::uint8_t[]>(size));
    return Blocks.back().get();
}

void Put32(std::uint8_t* record, std::size_t offset, std::uint32_t value) {
    std::memcpy(record + offset, &value, sizeof value);
}

// Pointer fields are four bytes wide, so this relies on a 32-bit process; a null pointer is stored
// as 0.
void PutPointer(std::uint8_t* record, std::size_t offset, const void* pointer) {
    Put32(record, offset, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer)));
}

// The copy frees the record from the lifetime of the caller's string. Null stays null, so a null
// name differs from an empty one.
const char* Keep(const char* text) {
    if (!text) {
        return nullptr;
    }
    const std::size_t size = std::strlen(text) + 1;
    auto* copy = Allocate(size);
    std::memcpy(copy, text, size);
    return reinterpret_cast<const char*>(copy);
}

std::uint8_t* Record(std::size_t size, std::uintptr_t cls) {
    std::uint8_t* record = Allocate(size);
    Put32(record, 0x00, static_cast<std::uint32_t>(cls));
    return record;
}

// Reads the first four bytes unconditionally, so the object must not be null.
std::uint32_t ClassOf(const void* object) {
    std::uint32_t cls;
    std::memcpy(&cls, object, sizeof cls);
    return cls;
}

// Nothing in it is a usable alias-instance array: a plugin that read through the cast's result
// instead of the chain record would find no quest.
std::uint8_t CastDecoy[0x20];

} // namespace

const void* AliasInstanceArrayCastResult() {
    return CastDecoy;
}

// Null objects must be turned away before this call, as QuietCast does. Source type, target type
// and class must all match one of the two known pairs; any other combination gives null.
void* CastByClass(const void* object, std::uintptr_t sourceType, std::uintptr_t targetType) {
    const std::uint32_t cls = ClassOf(object);
    if (sourceType == ExtraDataDescriptor && targetType == AliasInstanceArrayDescriptor &&
        (cls == AliasInstanceArrayClass || cls == DerivedAliasInstanceArrayClass)) {
        return CastDecoy;
    }
    if (sourceType == FormDescriptor && targetType == FullNameComponentDescriptor &&
        cls == NamedItemClass) {
        // The component is embedded in the item, so the result points inside it: an item at 0x1000
        // gives 0x1020.
        return const_cast<std::uint8_t*>(static_cast<const std::uint8_t*>(object)) +
               FullNameComponentOffset;
    }
    return nullptr;
}

const GameForm* NamedItem(std::uint32_t formId, const char* name) {
    std::uint8_t* item = Record(0x28, NamedItemClass);
    Put32(item, 0x0C, formId);
    // The component has a class value of its own at 0x20 and its name pointer at 0x24, which ends
    // exactly at the record's size of 0x28.
    Put32(item, FullNameComponentOffset, FullNameComponentClass);
    PutPointer(item, FullNameComponentOffset + 0x04, Keep(name));
    return reinterpret_cast<const GameForm*>(item);
}

// Same size as a named item, but the component's bytes stay zero and the class makes the cast to
// it fail.
const GameForm* UnnamedItem(std::uint32_t formId) {
    std::uint8_t* item = Record(0x28, UnnamedItemClass);
    Put32(item, 0x0C, formId);
    return reinterpret_cast<const GameForm*>(item);
}

const GameQuest* Quest(std::uint32_t formId, const char* name, const char* editorId) {
    // The size follows from the last field: the editor ID pointer at 0x13C takes four bytes and
    // ends at 0x140.
    std::uint8_t* quest = Record(0x140, QuestClass);
    Put32(quest, 0x0C, formId);
    PutPointer(quest, 0x1C, Keep(name));
    PutPointer(quest, 0x13C, Keep(editorId));
    return reinterpret_cast<const GameQuest*>(quest);
}

// With flags 0x02, a 32-bit read at 0x10 yields 0x0000FF02, so a reader has to mask out the bits
// it wants.
const QuestAlias* Alias(std::uint8_t flags) {
    std::uint8_t* alias = Allocate(0x20);
    alias[0x10] = flags;
    // The rest of the flag word carries other flags that must not matter.
    alias[0x11] = 0xFF;
    return reinterpret_cast<const QuestAlias*>(alias);
}

const AliasInstance* Instance(const GameQuest* quest, const QuestAlias* alias) {
    std::uint8_t* instance = Allocate(0x08);
    PutPointer(instance, 0x00, quest);
    PutPointer(instance, 0x04, alias);
    return reinterpret_cast<const AliasInstance*>(instance);
}

const ExtraData* OtherExtraData() {
    return reinterpret_cast<const ExtraData*>(Record(0x14, OtherExtraDataClass));
}

const ExtraData* AliasInstances(std::initializer_list<const AliasInstance*> entries,
                                std::uintptr_t cls) {
    // One spare zero slot follows the entries, so an empty array still has a table that is not
    // null. Three entries take 16 bytes, while the count stored below stays 3.
    std::uint8_t* table = Allocate(entries.size() * 4 + 4);
    std::size_t i = 0;
    for (const AliasInstance* entry : entries) {
        PutPointer(table, 4 * i++, entry);
    }
    std::uint8_t* array = Record(0x14, cls);
    PutPointer(array, 0x08, table);
    Put32(array, 0x10, static_cast<std::uint32_t>(entries.size()));
    return reinterpret_cast<const ExtraData*>(array);
}

// The entries pointer is stored, not copied, so the caller's array must outlive the use of this
// record. Count and pointer are not checked against each other, which allows a null table with a
// nonzero count.
const ExtraData* AliasInstancesRaw(const AliasInstance* const* entries, std::uint32_t count) {
    std::uint8_t* array = Record(0x14, AliasInstanceArrayClass);
    PutPointer(array, 0x08, entries);
    Put32(array, 0x10, count);
    return reinterpret_cast<const ExtraData*>(array);
}

// Linking writes into the records themselves, so a record belongs in one chain at a time: using it
// again can redirect the earlier list. A null in the chain ends it, as the record after it is not
// linked to the one before.
const ExtraDataList* List(std::initializer_list<const ExtraData*> chain, Presence presence) {
    // Link the chain through each record's next field.
    const ExtraData* previous = nullptr;
    for (const ExtraData* record : chain) {
        if (previous) {
            PutPointer(const_cast<std::uint8_t*>(reinterpret_cast<const std::uint8_t*>(previous)),
                       0x04, record);
        }
        previous = record;
    }
    std::uint8_t* list = Allocate(0x08);
    // An empty chain gives a null head. The second field stays zero when there is to be no bitmap.
    PutPointer(list, 0x00, chain.size() ? *chain.begin() : nullptr);
    if (presence != Presence::NoBitmap) {
        std::uint8_t* bitmap = Allocate(0x18);
        // Every bit but the one that tells of an alias-instance array, which is set or clear.
        std::memset(bitmap, 0xFF, 0x18);
        if (presence == Presence::Clear) {
            // 0xFE clears the lowest bit of byte 0x11, which is bit 0x11 * 8 = 136 of the bitmap.
            bitmap[0x11] = 0xFE;
        }
        PutPointer(list, 0x04, bitmap);
    }
    return reinterpret_cast<const ExtraDataList*>(list);
}

// Nodes are linked in the order given. With no lists at all, the entry's node pointer is null.
const InventoryEntry* Entry(const GameForm* item,
                            std::initializer_list<const ExtraDataList*> lists) {
    const ExtraListNode* first = nullptr;
    std::uint8_t* previous = nullptr;
    for (const ExtraDataList* list : lists) {
        std::uint8_t* node = Allocate(0x08);
        PutPointer(node, 0x00, list);
        if (previous) {
            PutPointer(previous, 0x04, node);
        } else {
            first = reinterpret_cast<const ExtraListNode*>(node);
        }
        previous = node;
    }
    return EntryRaw(item, first);
}

const InventoryEntry* EntryRaw(const GameForm* item, const ExtraListNode* extraLists) {
    std::uint8_t* entry = Allocate(0x08);
    PutPointer(entry, 0x00, item);
    PutPointer(entry, 0x04, extraLists);
    return reinterpret_cast<const InventoryEntry*>(entry);
}

// Pointers handed out by the builders dangle after this. The cast decoy is static and stays valid.
void ReleaseWorld() {
    Blocks.clear();
}

} // namespace sim
