// The refusals of the load tests of the real DLL: the settings with a pool of templates, the items
// and quests of one owner, the n-th refusal of a run with the paths and sites in turn, the game's
// routines that record what one refusal showed, and the check of each refusal's outcome.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "GameImage.h"
#include "GameWorld.h"
#include "RefusalSites.h"
#include "RunChecks.h"

namespace testing_load {

using testing_run::NoticeBufferBytes;
using testing_run::NoticeRingBuffers;
using testing_run::RefusalSite;
using testing_run::WayBack;
using Clock = std::chrono::steady_clock;

inline constexpr int OverrideKey = 0x51;
inline constexpr const char* Fallback = "Not yours to drop";

// The pool: templates with no, one and every placeholder, one that grows past the buffer, one
// that can come out empty, and placeholders that must stay as written.
inline const char* const Pool[] = {
    "{item name} locked by: {quest name}",
    "Held:{br}{item name} ({item formid}){br}{quest name} [{quest editorid} {quest formid}]",
    "Not now.",
    "{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/"
    "{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/"
    "{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/"
    "{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/"
    "{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/"
    "{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/{quest name}/"
    "{quest name}/{quest name}/{quest name}/",
    "{quest editorid}",
    "{{item name}} {Item Name} {item name}{item name}",
};
inline constexpr std::size_t PoolSize = std::size(Pool);

std::string LoadSettings(bool messageBox, bool detailedLog);

// What the game's routines were handed during the refusal running on this thread. The game's
// routines are replaced by these, which keep nothing else, so that a refusal costs the test
// bed no memory and threads do not share a record. The text is copied as the game reads it, up to
// its zero or, when there is none, the buffer's 600 bytes: the plugin may have handed the same
// buffer to another thread meanwhile.
struct Shown {
    int calls;
    const char* notice;
    const char* messageBox;
    std::uint32_t messageBoxWord;
    std::size_t length; // 600: no zero within the buffer's bytes
    char text[NoticeBufferBytes + 1];
};
extern thread_local Shown ThisRefusal;

// The game's routines that record into ThisRefusal, and the game's dynamic cast by the records'
// classes alone.
void __cdecl NoticeRoutine(const char* text, std::uint32_t, std::uint32_t);
std::uint32_t __cdecl MessageBoxRoutine(const char* text, std::uint32_t, std::uint32_t,
                                        std::uint32_t, std::uint32_t, std::uint32_t word,
                                        std::uint32_t);
void* __cdecl CastRoutine(const void* object, std::int32_t vfDelta, const void* sourceType,
                          const void* targetType, std::int32_t);

void PointGameRoutineAt(std::uintptr_t routine, const void* target);

// The paths of a refusal, taken in turn at both sites.
enum class Path { ClawHeld, NamelessHeld, NotHeld, NullEntry, KeyHeld };
inline constexpr int PathCount = 5;

struct World {
    const InventoryEntry* claw;     // held by a quest through a quest-object alias
    const InventoryEntry* nameless; // held too, behind a node without a list and a plain alias
    const InventoryEntry* notHeld;
    std::vector<std::string> clawTexts, namelessTexts; // what the pool's templates make of them
    std::string clawDetail, namelessDetail;            // the detail lines of their notices
};

// The items and quests of one owner: 0 for the refusals in a row, a thread's number for each
// thread, whose names and form identifiers are then its own.
World BuildWorld(std::uint32_t owner);

struct Refusal {
    Path path;
    const RefusalSite* site;
    sim::Registers registers;
};

// The n-th refusal of a run: the paths in turn, the sites in turn, registers that change with n.
Refusal NthRefusal(const World& world, std::uint32_t n);

inline bool Composes(Path path) {
    return path == Path::ClawHeld || path == Path::NamelessHeld;
}

// What a run learns and counts.
struct Outcome {
    const char* problem = nullptr; // the first refusal that went wrong, described
    std::uint32_t problemAt = 0;
    std::size_t drawn[PoolSize] = {};
    // Refusals resumed at their site's other continuation: the refused action went ahead with the
    // key up, or was refused with the key down.
    std::uint64_t wentAheadWithKeyUp = 0, refusedWithKeyDown = 0;
    // Composed notices, and those that the game read with another thread's text in their buffer,
    // whole or in part.
    std::uint64_t composed = 0, othersText = 0, mixedText = 0;
};

// The plugin's ring of notice buffers, as the refusals show it.
struct NoticeRing {
    const char* first = nullptr; // the buffer at the lowest address
    bool Holds(const char* text) const {
        const auto offset = static_cast<std::size_t>(text - first);
        return text >= first && offset < NoticeRingBuffers * NoticeBufferBytes &&
               offset % NoticeBufferBytes == 0;
    }
};

struct Expectations {
    bool messageBox;
    NoticeRing ring;      // where the plugin hands its composed notices
    const char* fallback; // its fallback text
};

// Checks one refusal's outcome; returns what is wrong, or null. With other threads refusing at
// once (`threadWorlds`, every thread's world, is then given), the text that the game reads may be
// another thread's, when the plugin handed its buffer on meanwhile: that is counted, and the
// text's place and its end within the buffer are checked. A refusal resumed at the wrong
// continuation is counted too, so that a run tells how often; the test fails on any.
const char* Check(const Expectations& expected, const World& world,
                  const std::vector<World>* threadWorlds, const Refusal& refusal,
                  const sim::Resumed& resumed, const Shown& shown, Outcome& outcome);

// Refusals from..to of a run, each checked; the first that went wrong ends them, in `outcome`.
void Refuse(const Expectations& expected, const World& world, std::uint32_t from, std::uint32_t to,
            const std::vector<World>* threadWorlds, Outcome& outcome);

} // namespace testing_load
