// Game records as the game lays them out, built at their exact byte offsets for tests and tools,
// and the class identities that the game's dynamic cast answers by. The records live until
// ReleaseWorld.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "GameRecords.h"

namespace sim {

// The game's type descriptors that its dynamic cast is asked about (independent of the plugin's
// own constants, as the addresses in GameImage.h are).
inline constexpr std::uintptr_t FormDescriptor = 0x0123B000;
inline constexpr std::uintptr_t FullNameComponentDescriptor = 0x0123B0D8;
inline constexpr std::uintptr_t ExtraDataDescriptor = 0x0123C200;
inline constexpr std::uintptr_t AliasInstanceArrayDescriptor = 0x0123D6B8;

// Classes of the game's polymorphic records, told apart by their virtual-table pointers.
inline constexpr std::uintptr_t AliasInstanceArrayClass = 0x01800000;
inline constexpr std::uintptr_t DerivedAliasInstanceArrayClass = 0x01800010;
inline constexpr std::uintptr_t OtherExtraDataClass = 0x01800020;
inline constexpr std::uintptr_t NamedItemClass = 0x01800030;   // has a display-name component
inline constexpr std::uintptr_t UnnamedItemClass = 0x01800040; // has none
inline constexpr std::uintptr_t QuestClass = 0x01800050;
inline constexpr std::uintptr_t FullNameComponentClass = 0x01800060;

// Where a named item's display-name component lies within the item.
inline constexpr std::size_t FullNameComponentOffset = 0x20;

// The answer of the game's dynamic cast for an object of one of the classes above: the object as
// the target type, or null. A cast to the alias-instance-array class succeeds with a pointer other
// than the record itself, as the plugin is to use only whether it succeeded.
void* CastByClass(const void* object, std::uintptr_t sourceType, std::uintptr_t targetType);

// What the cast to the alias-instance-array class hands back.
const void* AliasInstanceArrayCastResult();

// name may be null: the display-name component then holds a null name.
const GameForm* NamedItem(std::uint32_t formId, const char* name);
const GameForm* UnnamedItem(std::uint32_t formId);
// name and editorId may be null.
const GameQuest* Quest(std::uint32_t formId, const char* name, const char* editorId);
const QuestAlias* Alias(std::uint8_t flags);
const AliasInstance* Instance(const GameQuest* quest, const QuestAlias* alias);

const ExtraData* OtherExtraData();
// An alias-instance array whose count is the number of entries given (any may be null).
const ExtraData* AliasInstances(std::initializer_list<const AliasInstance*> entries,
                                std::uintptr_t cls = AliasInstanceArrayClass);
// An alias-instance array with the given count and entries pointer as they stand.
const ExtraData* AliasInstancesRaw(const AliasInstance* const* entries, std::uint32_t count);

enum class Presence { Set, Clear, NoBitmap };
// A list whose chain is the records given, in order.
const ExtraDataList* List(std::initializer_list<const ExtraData*> chain,
                          Presence presence = Presence::Set);

// An entry with one node per list given; a null list gives a node without a list.
const InventoryEntry* Entry(const GameForm* item,
                            std::initializer_list<const ExtraDataList*> lists);
// An entry with the given pointers as they stand.
const InventoryEntry* EntryRaw(const GameForm* item, const ExtraListNode* extraLists);

void ReleaseWorld();

} // namespace sim
