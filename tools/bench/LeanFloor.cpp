// The floor: a lean expansion and a lean refusal handler, written as directly as they can be
// while doing the plugin's work for the same settings and records: the key, the walk over the
// entry's lists with their presence bits, the casts through the game's routine, the fallbacks of
// the names, the two identifiers, the expansion with its hand-over checks, a turn of a ring of
// buffers taken with one atomic increment, and the zero behind the text.
#include "LeanFloor.h"

#include <atomic>
#include <cstring>

#include <windows.h>

#include "DebugLog.h"
#include "GameAddresses.h"
#include "GameRecords.h"
#include "LogTexts.h"
#include "MessageDraw.h"
#include "RefusalHandler.h"
#include "Settings.h"

namespace {

std::uint32_t Word(const char* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Whether the placeholder (of four bytes or more) is at `at`, compared four bytes at a time; the
// last four may overlap the ones before.
bool Matches(const char* at, std::string_view placeholder) {
    const std::size_t last = placeholder.size() - 4;
    for (std::size_t i = 0; i < last; i += 4) {
        if (Word(at + i) != Word(placeholder.data() + i)) {
            return false;
        }
    }
    return Word(at + last) == Word(placeholder.data() + last);
}

bool HoldsBrace(std::string_view text) {
    for (char c : text) {
        if (c == '{') {
            return true;
        }
    }
    return false;
}

// The placeholder that begins at the "{" at `at`, told by the bytes behind the brace as the
// plugin's read tells it, as an index into Placeholders; -1 when none does.
int PlaceholderAt(const char* at, std::size_t left) {
    int candidate;
    if (left > 7 && at[1] == 'q') {
        candidate = at[7] == 'n' ? 3 : at[7] == 'f' ? 4 : 5;
    } else if (left > 6 && at[1] == 'i') {
        candidate = at[6] == 'f' ? 2 : 1;
    } else if (left > 1 && at[1] == 'b') {
        candidate = 0;
    } else {
        return -1;
    }
    const std::string_view placeholder = Placeholders[candidate];
    if (left < placeholder.size() || !Matches(at, placeholder)) {
        return -1;
    }
    return candidate;
}

// Whether the bytes are the beginning of a placeholder, but not all of it.
bool BeginsAPlaceholder(const char* bytes, std::size_t size) {
    for (std::string_view placeholder : Placeholders) {
        if (size < placeholder.size() &&
            placeholder.substr(0, size) == std::string_view(bytes, size)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::size_t LeanExpand(std::string_view templateText, const NoticeValues& values, char* out,
                       std::size_t limit) {
    const std::string_view inserted[PlaceholderCount] = {"\n",
                                                         values.itemName,
                                                         values.itemFormId,
                                                         values.questName,
                                                         values.questFormId,
                                                         values.questEditorId};
    const char* at = templateText.data();
    const char* const end = at + templateText.size();
    char* to = out;
    char* const full = out + limit;
    const char* strayBrace = nullptr; // the last "{", when it starts no placeholder
    unsigned checked = 1, braced = 0; // the line feed of "{br}" holds no "{"
    for (;;) {
        // The text up to the next "{", as much of it as there is room for.
        const std::size_t room = full - to;
        const char* const stop = static_cast<std::size_t>(end - at) < room ? end : at + room;
        while (at != stop && *at != '{') {
            *to++ = *at++;
        }
        if (at == end) {
            return to - out;
        }
        if (*at != '{') {
            // The room is full: only a "{" that starts no placeholder can still matter.
            if (!strayBrace) {
                return limit;
            }
            while (at != end && *at != '{') {
                ++at;
            }
            if (at == end) {
                return limit;
            }
        }
        const int placeholder = PlaceholderAt(at, end - at);
        if (placeholder < 0) {
            strayBrace = at++;
            if (to != full) {
                *to++ = '{';
            }
            continue;
        }
        if (placeholder != 0) {
            if (strayBrace && BeginsAPlaceholder(strayBrace, at - strayBrace)) {
                return LeanHandsOver;
            }
            // A "{" in a value could begin a placeholder for a later pass.
            const unsigned bit = 1u << placeholder;
            if (!(checked & bit)) {
                checked |= bit;
                braced |= HoldsBrace(inserted[placeholder]) ? bit : 0;
            }
            if (braced & bit) {
                return LeanHandsOver;
            }
        }
        strayBrace = nullptr;
        // The value, as much of it as there is room for.
        const std::string_view value = inserted[placeholder];
        const std::size_t left = full - to;
        const std::size_t taken = value.size() < left ? value.size() : left;
        for (std::size_t i = 0; i < taken; ++i) {
            to[i] = value[i];
        }
        to += taken;
        if (to == full) {
            return limit;
        }
        at += Placeholders[placeholder].size();
    }
}

namespace {

using CastRoutine = void*(__cdecl*)(const void*, std::int32_t, std::uintptr_t, std::uintptr_t,
                                    std::int32_t);
const CastRoutine Cast = reinterpret_cast<CastRoutine>(GameAddress::GameDynamicCast);

const GameQuest* QuestObjectHolder(const AliasInstanceArray* array) {
    const AliasInstance* const* entries = array->entries;
    if (!entries) {
        return nullptr;
    }
    for (std::uint32_t i = 0, count = array->count; i < count; ++i) {
        const AliasInstance* instance = entries[i];
        if (instance && instance->quest && instance->alias &&
            (instance->alias->flags & QuestObjectAliasFlag)) {
            return instance->quest;
        }
    }
    return nullptr;
}

const GameQuest* OwningQuest(const InventoryEntry* entry) {
    if (!entry || !entry->form) {
        return nullptr;
    }
    for (const ExtraListNode* node = entry->extraLists; node; node = node->next) {
        const ExtraDataList* list = node->list;
        if (!list || !list->presence ||
            !(list->presence[AliasInstanceArrayPresenceByte] & AliasInstanceArrayPresenceBit)) {
            continue;
        }
        for (const ExtraData* record = list->head; record; record = record->next) {
            if (Cast(record, 0, GameAddress::ExtraDataDescriptor,
                     GameAddress::AliasInstanceArrayDescriptor, 0)) {
                if (const GameQuest* quest =
                        QuestObjectHolder(reinterpret_cast<const AliasInstanceArray*>(record))) {
                    return quest;
                }
                break;
            }
        }
    }
    return nullptr;
}

// Eight digits and the zero behind them.
void FormatFormId(std::uint32_t formId, char* digits) {
    for (int i = 7; i >= 0; --i) {
        digits[i] = "0123456789ABCDEF"[formId & 0xF];
        formId >>= 4;
    }
    digits[8] = '\0';
}

const char* ItemName(const GameForm* item) {
    const auto* component = static_cast<const FullNameComponent*>(
        Cast(item, 0, GameAddress::FormDescriptor, GameAddress::FullNameComponentDescriptor, 0));
    return !component ? "(item)" : component->name ? component->name : "";
}

char Buffers[NoticeBufferCount][NoticeBufferSize];
std::atomic<std::uint32_t> Turn;

} // namespace

extern "C" __attribute__((stdcall)) RefusalText
LeanRefusalText(const InventoryEntry* entry) noexcept;

RefusalText LeanRefusalText(const InventoryEntry* entry) noexcept {
    const char* fallback = Settings.FallbackMessage.c_str();
    const std::int32_t key = Settings.QuestItemOverrideKey;
    if (key != 0 && (GetAsyncKeyState(key) & 0x8000)) {
        return {fallback, 1};
    }
    const GameQuest* quest = OwningQuest(entry);
    if (!quest) {
        return {fallback, 0};
    }
    const GameForm* item = entry->form;
    const std::string_view templateText =
        Settings.PickRandomMessage && !MessagePool.empty()
            ? std::string_view(MessagePool[NextMessageDraw() % MessagePool.size()])
            : std::string_view(Settings.Message);
    char itemFormId[9], questFormId[9];
    FormatFormId(item->formId, itemFormId);
    FormatFormId(quest->form.formId, questFormId);
    const char* editorId = quest->editorId ? quest->editorId : "";
    const char* questName = quest->name && quest->name[0] ? quest->name : editorId;
    const char* itemName = ItemName(item);
    if (Settings.DetailedLog) {
        LogMessage(LogText::NoticeDetail, itemFormId, itemName, questFormId, editorId, questName);
    }
    char* notice = Buffers[Turn.fetch_add(1, std::memory_order_relaxed) % NoticeBufferCount];
    const NoticeValues values{itemName, {itemFormId, 8}, questName, {questFormId, 8}, editorId};
    std::size_t written = LeanExpand(templateText, values, notice, NoticeBufferSize - 1);
    if (written == LeanHandsOver) {
        // Not on the path that is timed: the benchmark's lean refusal takes the one read.
        written = ExpandInSixPasses(templateText, values, notice, NoticeBufferSize - 1).value_or(0);
    }
    notice[written] = '\0';
    return {notice, 0};
}

// The continuations, read by the stub's indirect jumps.
extern "C" [[gnu::used]] constinit const std::uintptr_t LeanResumeA = GameAddress::SiteAFollowOn;
extern "C" [[gnu::used]] constinit const std::uintptr_t LeanOverriddenA =
    GameAddress::SiteAOverride;

asm(R"(
    .intel_syntax noprefix
    .text
    .globl _LeanRefusalStubA
_LeanRefusalStubA:
    push edi
    call _LeanRefusalText@4
    test edx, edx
    jnz 1f
    jmp dword ptr [_LeanResumeA]
1:  jmp dword ptr [_LeanOverriddenA]
    .att_syntax prefix
)");
