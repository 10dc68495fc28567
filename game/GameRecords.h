// The game's records that the plugin reads in place, in the 32-bit layout of the executable.
// Only the fields the plugin reads are named; the rest is padding. The plugin never writes,
// copies, keeps or frees any of them.
#pragma once

#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 4, "the game's records are laid out for a 32-bit process");

struct GameForm {
    const void* vtable;    // 00: read only by the game's dynamic cast
    std::byte unk04[0x08]; // 04
    std::uint32_t formId;  // 0C
};
static_assert(offsetof(GameForm, formId) == 0x0C);

struct GameQuest {
    GameForm form;          // 00
    std::byte unk10[0x0C];  // 10
    const char* name;       // 1C: display name, may be null or empty
    std::byte unk20[0x11C]; // 20
    const char* editorId;   // 13C: may be null
};
static_assert(offsetof(GameQuest, form) + offsetof(GameForm, formId) == 0x0C);
static_assert(offsetof(GameQuest, name) == 0x1C);
static_assert(offsetof(GameQuest, editorId) == 0x13C);

// The display-name part of a form; the dynamic cast returns its address within the form.
struct FullNameComponent {
    const void* vtable; // 00
    const char* name;   // 04: may be null
};
static_assert(offsetof(FullNameComponent, name) == 0x04);

struct ExtraData {
    const void* vtable;    // 00: read only by the game's dynamic cast
    const ExtraData* next; // 04: null ends the chain
};
static_assert(offsetof(ExtraData, next) == 0x04);

struct ExtraDataList {
    const ExtraData* head;        // 00
    const std::uint8_t* presence; // 04: presence bitmap, may be null
};
static_assert(offsetof(ExtraDataList, head) == 0x00);
static_assert(offsetof(ExtraDataList, presence) == 0x04);

// The byte of the presence bitmap, and its bit, that tell a chain may hold an alias-instance array.
inline constexpr std::size_t AliasInstanceArrayPresenceByte = 0x11;
inline constexpr std::uint8_t AliasInstanceArrayPresenceBit = 0x01;

struct ExtraListNode {
    const ExtraDataList* list; // 00: may be null
    const ExtraListNode* next; // 04: null ends the list
};
static_assert(offsetof(ExtraListNode, list) == 0x00);
static_assert(offsetof(ExtraListNode, next) == 0x04);

struct InventoryEntry {
    const GameForm* form;            // 00: the item, may be null
    const ExtraListNode* extraLists; // 04: may be null
};
static_assert(offsetof(InventoryEntry, form) == 0x00);
static_assert(offsetof(InventoryEntry, extraLists) == 0x04);

struct QuestAlias {
    std::byte unk00[0x10]; // 00
    std::uint8_t flags;    // 10: lowest byte of the alias's flag word
};
static_assert(offsetof(QuestAlias, flags) == 0x10);

// The alias flag that marks the object it holds as a quest object.
inline constexpr std::uint8_t QuestObjectAliasFlag = 0x04;

struct AliasInstance {
    const GameQuest* quest;  // 00: may be null
    const QuestAlias* alias; // 04: may be null
};
static_assert(offsetof(AliasInstance, quest) == 0x00);
static_assert(offsetof(AliasInstance, alias) == 0x04);

struct AliasInstanceArray {
    ExtraData header;                    // 00
    const AliasInstance* const* entries; // 08: count pointers, any of them may be null
    std::uint32_t unk0C;                 // 0C
    std::uint32_t count;                 // 10
};
static_assert(offsetof(AliasInstanceArray, entries) == 0x08);
static_assert(offsetof(AliasInstanceArray, count) == 0x10);
