// What one refusal costs: the game's code jumps into RefusalStubA and is resumed behind its
// notice call (or at the override point), with the jumps written by the plugin's installer into
// the simulated game. The game's routines are the quiet ones, so every heap allocation counted is
// the plugin's own.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "Allocations.h"
#include "Bench.h"
#include "EntryPatch.h"
#include "GameImage.h"
#include "GameWorld.h"
#include "PatchSites.h"
#include "QuietGame.h"
#include "RefusalHandler.h"
#include "Settings.h"

namespace {

constexpr long Calls = 200000;
constexpr int OverrideKey = 0x47;

// The override key held down, answered without the test bed's record of the keys asked.
SHORT WINAPI KeyAlwaysDown(int) {
    return static_cast<SHORT>(0x8000);
}

// An entry as the game hands it over for an item of a quest: three extra-data lists with ten
// chain records between them, the last list holding the alias instances, four of them, of which
// only the last names the item a quest object (or none does, for an item that no quest holds).
const InventoryEntry* RealisticEntry(bool questHeld) {
    const GameForm* item = sim::NamedItem(0x000A1B2C, "Amulet of Kings");
    const GameQuest* quest = sim::Quest(0x0001F00D, "The Blades", "MQ101");
    const GameQuest* other = sim::Quest(0x0001F00E, "Delphine", "MQ102");
    const QuestAlias* plain = sim::Alias(0x00);
    const QuestAlias* questObject = sim::Alias(questHeld ? QuestObjectAliasFlag : 0x00);
    const ExtraData* aliases =
        sim::AliasInstances({sim::Instance(other, plain), sim::Instance(other, plain),
                             sim::Instance(quest, plain), sim::Instance(quest, questObject)});
    return sim::Entry(
        item, {sim::List({sim::OtherExtraData(), sim::OtherExtraData(), sim::OtherExtraData(),
                          sim::OtherExtraData()}),
               sim::List({sim::OtherExtraData(), sim::OtherExtraData(), sim::OtherExtraData()}),
               sim::List({sim::OtherExtraData(), sim::OtherExtraData(), aliases})});
}

void Measure(const char* what, const InventoryEntry* entry, std::uintptr_t expectedAt,
             const char* expectedText) {
    // One refusal first, to see that the path measured is the one named.
    sim::Quiet() = {};
    const sim::Resumed resumed = sim::RefuseAt(sim::SiteA, entry);
    const char* text = reinterpret_cast<const char*>(resumed.eax);
    if (resumed.at == sim::SiteABehindNotice) {
        text = sim::Quiet().lastText;
    }
    if (resumed.at != expectedAt || std::strcmp(text, expectedText) != 0) {
        std::printf("%s: resumed at %08X with '%s'\n", what, resumed.at, text);
        std::exit(1);
    }

    const double nanoseconds =
        bench::NanosecondsPerCall(Calls, [entry] { sim::RefuseAt(sim::SiteA, entry); });
    const std::size_t before = allocations::Count();
    for (long i = 0; i < Calls; ++i) {
        sim::RefuseAt(sim::SiteA, entry);
    }
    const double perRefusal =
        static_cast<double>(allocations::Count() - before) / static_cast<double>(Calls);

    char label[96];
    std::snprintf(label, sizeof label, "%s: time per refusal", what);
    bench::Report(label, nanoseconds, "ns");
    std::snprintf(label, sizeof label, "%s: heap allocations per refusal", what);
    bench::Report(label, perRefusal, "");
}

} // namespace

int main() {
    sim::InitGameImage();
    Settings = PluginSettings{};
    if (!InstallPatches()) {
        std::printf("the jumps could not be written\n");
        return 1;
    }
    sim::QuietenGameRoutines();

    const InventoryEntry* held = RealisticEntry(true);
    const InventoryEntry* unheld = RealisticEntry(false);
    const char* fallback = Settings.FallbackMessage.c_str();

    Measure("quest found, default template", held, sim::SiteABehindNotice,
            "Amulet of Kings locked by: The Blades");
    Measure("no quest holds the item (fallback)", unheld, sim::SiteABehindNotice, fallback);
    Measure("null entry (fallback)", nullptr, sim::SiteABehindNotice, fallback);

    Settings.QuestItemOverrideKey = OverrideKey;
    sim::EntryPatch keys = sim::PatchEntry("user32.dll", "GetAsyncKeyState",
                                           reinterpret_cast<const void*>(KeyAlwaysDown));
    Measure("override key down", held, sim::SiteAOverride, fallback);
    sim::UnpatchEntry(keys);
    // The real key state, with the key up: the query's cost on top of the composition.
    Measure("override key configured, up (real GetAsyncKeyState)", held, sim::SiteABehindNotice,
            "Amulet of Kings locked by: The Blades");
    return 0;
}
