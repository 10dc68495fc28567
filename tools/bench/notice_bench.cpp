// What a refusal costs the notice core: the owning quest lookup and the composition of the notice,
// in time and heap allocations, and how the placeholder pass scales with the length of the text.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Allocations.h"
#include "Bench.h"
#include "ComposeNotice.h"
#include "GameImage.h"
#include "GameWorld.h"
#include "NoticeText.h"
#include "OwningQuest.h"
#include "Settings.h"

namespace {

// The simulated game records every cast in a list that grows; allocations are counted only while
// that list has room for the casts of the counted calls, so that they are the plugin's own.
void MakeRoomForCasts(std::size_t casts, void (*call)()) {
    while (sim::Calls().casts.capacity() - sim::Calls().casts.size() < casts) {
        call();
    }
}

template <typename Work> double AllocationsPerCall(long calls, Work&& work) {
    const std::size_t before = allocations::Count();
    for (long i = 0; i < calls; ++i) {
        work();
    }
    return static_cast<double>(allocations::Count() - before) / static_cast<double>(calls);
}

const InventoryEntry* Entry;
const GameForm* Item;
const GameQuest* Owner;

// An item on three lists: one without the presence bit, one whose array names the quest through
// an alias without the quest-object flag, one whose array, behind two other records, holds it.
void BuildWorld() {
    const GameQuest* other = sim::Quest(0x000A0001, "Other", "OtherQuest");
    Owner = sim::Quest(0x000D9E3A, "The Mind of Madness", "DA16");
    Item = sim::NamedItem(0x0001A2B3, "Amulet of Kings");
    const ExtraDataList* clear = sim::List({sim::OtherExtraData()}, sim::Presence::Clear);
    const ExtraDataList* unflagged = sim::List(
        {sim::OtherExtraData(), sim::AliasInstances({sim::Instance(other, sim::Alias(0x01))})});
    const ExtraDataList* holder =
        sim::List({sim::OtherExtraData(), sim::OtherExtraData(),
                   sim::AliasInstances({nullptr, sim::Instance(other, sim::Alias(0xFB)),
                                        sim::Instance(Owner, sim::Alias(0x04))})});
    Entry = sim::Entry(Item, {clear, nullptr, unflagged, holder});
}
constexpr std::size_t CastsPerLookup = 5;

void Lookup() {
    if (FindOwningQuest(Entry) != Owner) {
        std::printf("lookup failed\n");
    }
}

void Compose() {
    if (ComposeNotice(Item, Owner) != "Amulet of Kings locked by: The Mind of Madness") {
        std::printf("composition failed\n");
    }
}

void MeasureLookup() {
    constexpr long calls = 2000;
    sim::ClearCalls();
    MakeRoomForCasts(calls * CastsPerLookup, Lookup);
    bench::Report("FindOwningQuest: heap allocations per lookup", AllocationsPerCall(calls, Lookup),
                  "");
    sim::ClearCalls();
    const double ns = bench::NanosecondsPerCall(calls, [] {
        Lookup();
        if (sim::Calls().casts.size() > 100000) {
            sim::ClearCalls();
        }
    });
    bench::Report("FindOwningQuest: time per lookup (3 lists, 5 casts)", ns, "ns");
}

void MeasureComposition() {
    constexpr long calls = 2000;
    sim::ClearCalls();
    MakeRoomForCasts(calls, Compose);
    bench::Report("ComposeNotice, built-in template: heap allocations per notice",
                  AllocationsPerCall(calls, Compose), "");
    sim::ClearCalls();
    bench::Report("ComposeNotice, built-in template: time per notice",
                  bench::NanosecondsPerCall(calls,
                                            [] {
                                                Compose();
                                                if (sim::Calls().casts.size() > 100000) {
                                                    sim::ClearCalls();
                                                }
                                            }),
                  "ns");

    Settings.Message =
        "{item name} ({item formid}){br}locked by: {quest name} ({quest editorid} {quest formid})";
    sim::ClearCalls();
    MakeRoomForCasts(calls, [] { ComposeNotice(Item, Owner); });
    bench::Report("ComposeNotice, all six placeholders: heap allocations per notice",
                  AllocationsPerCall(calls, [] { ComposeNotice(Item, Owner); }), "");
    Settings = PluginSettings{};
    sim::ClearCalls();
}

// Segments of ten bytes, each with one occurrence of the placeholder.
std::string TextWithOccurrences(long occurrences) {
    std::string text;
    text.reserve(static_cast<std::size_t>(occurrences) * 10);
    for (long i = 0; i < occurrences; ++i) {
        text += "abc{br}def";
    }
    return text;
}

// Nanoseconds for one ReplaceAll over the text, in one round of calls. Each call gets a copy made
// beforehand, so that the time is the pass alone; every copy is as cold in the cache as the next,
// whatever the length.
double ReplaceAllRound(const std::string& text, const char* replacement, long calls) {
    std::vector<std::string> copies(static_cast<std::size_t>(calls), text);
    const double start = bench::Seconds();
    for (std::string& copy : copies) {
        ReplaceAll(copy, "{br}", replacement);
    }
    return (bench::Seconds() - start) * 1e9 / static_cast<double>(calls);
}

// The rounds of the short and the long text take turns, so that a busy spell of the machine
// falls on both; the best round of each counts.
void MeasureReplaceAll(const char* what, const char* replacement) {
    const std::string small = TextWithOccurrences(1000);   // 10 KB
    const std::string large = TextWithOccurrences(100000); // 1 MB
    double smallNs = 1e300, largeNs = 1e300;
    for (int round = 0; round < 15; ++round) {
        smallNs = std::min(smallNs, ReplaceAllRound(small, replacement, 2000));
        largeNs = std::min(largeNs, ReplaceAllRound(large, replacement, 20));
    }
    char line[128];
    std::snprintf(line, sizeof line, "ReplaceAll %s, 10 KB / 1,000", what);
    bench::Report(line, smallNs / 1000.0, "us");
    std::snprintf(line, sizeof line, "ReplaceAll %s, 1 MB / 100,000", what);
    bench::Report(line, largeNs / 1000.0, "us");
    std::snprintf(line, sizeof line, "ReplaceAll %s: 1 MB / (100 x 10 KB)", what);
    std::printf("%-60s %12.2f\n", line, largeNs / (100.0 * smallNs));
}

} // namespace

int main() {
    sim::InitGameImage();
    BuildWorld();
    MeasureLookup();
    MeasureComposition();
    MeasureReplaceAll("{br} -> LF", "\n");
    MeasureReplaceAll("{br} -> 19 bytes", "The Mind of Madness");
    return 0;
}
