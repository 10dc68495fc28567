// The refusals of the load tests of the real DLL: what the pool's templates make of each owner's
// items, the recording routines, the n-th refusal of a run and the check of its outcome.
#include "LoadRefusals.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PluginRun.h"
#include "RelativeInstruction.h"
#include "Texts.h"
#include "WindowsDoubles.h"

namespace testing_load {
namespace {

using testing_plugin::GameMessageBoxWord;
using testing_texts::Repeated;

// What each template says, in the pool's order, for an item and the quest that holds it. A long
// quest name's long template is cut to the buffer's 599 characters.
std::vector<std::string> ExpectedTexts(const std::string& item, const char* itemFormId,
                                       const std::string& quest, const std::string& editorId,
                                       const char* questFormId) {
    // The order must follow Pool, because Check uses one index for a candidate and for its count
    // in `drawn`. "The Golden Claw/" has 16 characters, so 45 of them make 720 and are cut to 599;
    // an empty quest name leaves just 45 slashes. In the last text the outer braces and the
    // differently cased {Item Name} stay as written.
    return {
        item + " locked by: " + quest,
        "Held:\n" + item + " (" + itemFormId + ")\n" + quest + " [" + editorId + " " + questFormId +
            "]",
        "Not now.",
        Repeated(quest + "/", 45).substr(0, 599),
        editorId,
        "{" + item + "} {Item Name} " + item + item,
    };
}

} // namespace

// The fallback text and the key are spelled out here again, so they must change together with
// Fallback and OverrideKey: Check compares the plugin's fallback with the one, and Refuse presses
// the other.
std::string LoadSettings(bool messageBox, bool detailedLog) {
    std::string text = "[Main]\r\n"
                       "Message=unused while the pool is drawn from\r\n"
                       "FallbackMessage=Not yours to drop\r\n"
                       "QuestItemOverrideKey=0x51\r\n"
                       "PickRandomMessage=1\r\n";
    text += detailedLog ? "DetailedLog=1\r\n" : "DetailedLog=0\r\n";
    text += messageBox ? "ShowMessageBox=1\r\n" : "ShowMessageBox=0\r\n";
    text += "[Random Messages]\r\n";
    for (std::size_t i = 0; i < PoolSize; ++i) {
        // Pool counts from 0, the keys in the file from 1.
        text += testing_texts::PoolKey(static_cast<int>(i) + 1) + "=" + Pool[i] + "\r\n";
    }
    return text;
}

thread_local Shown ThisRefusal;

void Read(const char* text) {
    // The bound keeps the read inside the buffer when it holds no zero. The length is then 600,
    // which Check reports, and the closing zero still fits, as the copy has 601 bytes.
    ThisRefusal.length = strnlen(text, NoticeBufferBytes);
    std::memcpy(ThisRefusal.text, text, ThisRefusal.length);
    ThisRefusal.text[ThisRefusal.length] = '\0';
}

void __cdecl NoticeRoutine(const char* text, std::uint32_t, std::uint32_t) {
    // Counted rather than flagged, so that Check also catches a text shown twice.
    ++ThisRefusal.calls;
    ThisRefusal.notice = text;
    Read(text);
}

std::uint32_t __cdecl MessageBoxRoutine(const char* text, std::uint32_t, std::uint32_t,
                                        std::uint32_t, std::uint32_t, std::uint32_t word,
                                        std::uint32_t) {
    ++ThisRefusal.calls;
    ThisRefusal.messageBox = text;
    ThisRefusal.messageBoxWord = word;
    Read(text);
    return 0;
}

void* __cdecl CastRoutine(const void* object, std::int32_t vfDelta, const void* sourceType,
                          const void* targetType, std::int32_t) {
    if (!object || vfDelta != 0) {
        return nullptr;
    }
    return sim::CastByClass(object, reinterpret_cast<std::uintptr_t>(sourceType),
                            reinterpret_cast<std::uintptr_t>(targetType));
}

// The instruction is relative, so it is built for the very address it is written to and would lead
// elsewhere from any other.
void PointGameRoutineAt(std::uintptr_t routine, const void* target) {
    sim::WriteCode(routine,
                   sim::RelativeInstruction(routine, reinterpret_cast<std::uintptr_t>(target)));
}

// Builds the records and the texts expected of them from the same sums and names, so a change to
// one needs the same change to the other. Owner 3 gets "Golden Claw 3", the quest "The Golden Claw
// 3" with "MS01ClawQuest3", and the item number 0003964A; owner 0 gets the names without a number.
World BuildWorld(std::uint32_t owner) {
    const std::string number = owner ? std::to_string(owner) : "";
    const std::string claw = "Golden Claw" + (owner ? " " + number : "");
    const std::string questName = "The " + claw, editorId = "MS01ClawQuest" + number;
    // Eight hexadecimal digits and the closing zero.
    char clawId[9], clawQuestId[9], namelessId[9], namelessQuestId[9];
    std::snprintf(clawId, sizeof clawId, "%08X", 0x00039647 + owner);
    std::snprintf(clawQuestId, sizeof clawQuestId, "%08X", 0x0001A2B3 + owner);
    std::snprintf(namelessId, sizeof namelessId, "%08X", 0x00000ABC + owner);
    std::snprintf(namelessQuestId, sizeof namelessQuestId, "%08X", 0xFF00000E + owner);

    const GameQuest* clawQuest =
        sim::Quest(0x0001A2B3 + owner, questName.c_str(), editorId.c_str());
    // Neither name nor editor identifier.
    const GameQuest* nameless = sim::Quest(0xFF00000E + owner, nullptr, nullptr);
    const GameForm* clawItem = sim::NamedItem(0x00039647 + owner, claw.c_str());
    const GameForm* namelessItem = sim::UnnamedItem(0x00000ABC + owner);
    World world;
    world.clawTexts = ExpectedTexts(claw, clawId, questName, editorId, clawQuestId);
    world.namelessTexts = ExpectedTexts("(item)", namelessId, "", "", namelessQuestId);
    world.clawDetail = std::string("Item: ") + clawId + " '" + claw + "'  Quest: " + clawQuestId +
                       " " + editorId + " '" + questName + "'";
    // The missing editor identifier leaves two spaces in a row before the empty quest name.
    world.namelessDetail =
        std::string("Item: ") + namelessId + " '(item)'  Quest: " + namelessQuestId + "  ''";
    world.claw = sim::Entry(
        clawItem, {sim::List({sim::AliasInstances({sim::Instance(clawQuest, sim::Alias(4))})})});
    // The search has to get past a null list, unrelated extra data and the claw quest's plain
    // alias before it meets the nameless quest. Stopping at the first alias would put the claw
    // quest's name into the notice, which then matches none of namelessTexts.
    world.nameless = sim::Entry(
        namelessItem,
        {nullptr, sim::List({sim::OtherExtraData(),
                             sim::AliasInstances({sim::Instance(clawQuest, sim::Alias(0)),
                                                  sim::Instance(nameless, sim::Alias(4))})})});
    // The same item as the claw's, so only the missing alias data tells the two entries apart.
    world.notHeld = sim::Entry(clawItem, {sim::List({sim::OtherExtraData()})});
    return world;
}

// The site changes after each full cycle of paths, so ten refusals in a row cover every path at
// both sites. For n = 7 the path is NotHeld (7 % 5 = 2) and the site is the second (7 / 5 = 1).
Refusal NthRefusal(const World& world, std::uint32_t n) {
    Refusal refusal;
    refusal.path = static_cast<Path>(n % PathCount);
    refusal.site = &testing_run::RefusalSites[(n / PathCount) % 2];
    const InventoryEntry* entry = nullptr;
    switch (refusal.path) {
    case Path::ClawHeld:
    case Path::KeyHeld:
        entry = world.claw;
        break;
    case Path::NamelessHeld:
        entry = world.nameless;
        break;
    case Path::NotHeld:
        entry = world.notHeld;
        break;
    case Path::NullEntry:
        break;
    }
    // The multiplier is odd, so different n give different values modulo 2^32, and registers left
    // over from an earlier refusal do not pass for this one's.
    const std::uint32_t mixed = n * 0x9E3779B9u;
    refusal.registers = {mixed ^ 0x0B0B0B0B, mixed ^ 0x05050505, mixed ^ 0x0D0D0D0D,
                         mixed ^ 0x0E0E0E0E};
    // The entry goes in last, over the filler of the one register in which this site expects it.
    const auto pointer = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(entry));
    (refusal.site->entryInEsi ? refusal.registers.esi : refusal.registers.edi) = pointer;
    return refusal;
}

const char* Check(const Expectations& expected, const World& world,
                  const std::vector<World>* threadWorlds, const Refusal& refusal,
                  const sim::Resumed& resumed, const Shown& shown, Outcome& outcome) {
    if (!testing_run::KeptRegisters(refusal.registers, resumed)) {
        return "the game was resumed with other registers";
    }
    const bool overridden = refusal.path == Path::KeyHeld;
    const WayBack way = WayBackOf(*refusal.site, resumed);
    if (way == WayBack::Elsewhere) {
        return "the game was resumed at another site's continuation";
    }
    // With threads this returns null, so the run goes on and only counts the wrong way back. The
    // text is not checked then, nor is the notice counted as composed.
    if (way != (overridden ? WayBack::PastTheNotice : WayBack::BehindTheNotice)) {
        ++(overridden ? outcome.refusedWithKeyDown : outcome.wentAheadWithKeyUp);
        return threadWorlds ? nullptr : "the game was resumed at the wrong continuation";
    }

    const char* text;
    if (way == WayBack::PastTheNotice) {
        if (shown.calls != 0) {
            return "a notice was shown on the way past the notice call";
        }
        // No routine was called on this way, so the text is taken from eax. Only KeyHeld gets this
        // far here, and it must carry the fallback text.
        text = reinterpret_cast<const char*>(resumed.eax);
    } else {
        if (shown.calls != 1 || (expected.messageBox ? !shown.messageBox : !shown.notice)) {
            return "the text did not reach the expected routine exactly once";
        }
        if (expected.messageBox && shown.messageBoxWord != GameMessageBoxWord) {
            return "the message box was not handed the game's word";
        }
        text = expected.messageBox ? shown.messageBox : shown.notice;
    }

    if (!Composes(refusal.path)) {
        // The address is compared first, so the characters are read only through the pointer
        // already known as the fallback's.
        return text == expected.fallback && std::strcmp(text, Fallback) == 0
                   ? nullptr
                   : "a refusal without a quest did not get the fallback text";
    }
    if (!expected.ring.Holds(text)) {
        return "a composed notice was not handed over in a buffer of the ring";
    }
    if (shown.length >= NoticeBufferBytes) {
        return "the notice is not terminated within the 600-byte buffer";
    }
    ++outcome.composed;
    const std::vector<std::string>& candidates =
        refusal.path == Path::ClawHeld ? world.clawTexts : world.namelessTexts;
    for (std::size_t t = 0; t < PoolSize; ++t) {
        // Compares the copy made during the call, not the buffer behind `text`, which may hold
        // another notice by now. Texts that are alike for all owners, such as "Not now.", count as
        // the refusal's own.
        if (candidates[t] == shown.text) {
            ++outcome.drawn[t];
            return nullptr;
        }
    }
    if (!threadWorlds) {
        return "the notice is none of the pool's templates filled in";
    }
    // The thread's own world is among these, so its other item's text is counted here too.
    for (const World& other : *threadWorlds) {
        for (const std::vector<std::string>* texts : {&other.clawTexts, &other.namelessTexts}) {
            if (std::find(texts->begin(), texts->end(), shown.text) != texts->end()) {
                ++outcome.othersText;
                return nullptr;
            }
        }
    }
    // Whatever matches no world's text ends here without a problem; it is for the caller to limit
    // the count.
    ++outcome.mixedText;
    return nullptr;
}

// Runs from `from` up to but not including `to`. The test for inequality lets n wrap past 2^32, as
// from 4294967290 to 94, which is 100 refusals. An outcome that already holds a problem runs none.
void Refuse(const Expectations& expected, const World& world, std::uint32_t from, std::uint32_t to,
            const std::vector<World>* threadWorlds, Outcome& outcome) {
    for (std::uint32_t n = from; n != to && !outcome.problem; ++n) {
        const Refusal refusal = NthRefusal(world, n);
        // Set for every refusal, up as well as down, or the key pressed for KeyHeld would still be
        // down at the next one.
        sim::SetOwnKeyDown(OverrideKey, refusal.path == Path::KeyHeld);
        // Cleared before the game runs, so that the call count starts at 0 and no pointer of the
        // previous refusal is taken for this one's.
        ThisRefusal = {};
        const sim::Resumed resumed = sim::RunGameAt(refusal.site->address, refusal.registers);
        if (const char* problem =
                Check(expected, world, threadWorlds, refusal, resumed, ThisRefusal, outcome)) {
            outcome.problem = problem;
            outcome.problemAt = n;
        }
    }
}

} // namespace testing_load
