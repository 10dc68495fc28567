// The summary of a run: the ratios of its figures, the DLL's parts, a refusal against a frame,
// and the check of each performance goal.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "RefusalHandler.h"
#include "Rows.h"

namespace bench {
namespace {

// One call of the test bed's stand-in for the game's dynamic cast.
double StandInCast(const Registered& ids) {
    // The row's operation makes castsPerOperation casts, so its median is split evenly over them:
    // a row of 30 ns over 6 casts gives 5 ns per cast. The count must not be 0.
    return Of(ids.testBed.casts).median / ids.testBed.castsPerOperation;
}

// What of a refusal row is the test bed's: the game's own refusal through the same harness, and
// the stand-in cast as many times as the row's refusal calls it.
double TestBedShare(const Registered& ids, Id refusal) {
    // The game's refusal is taken from the one-thread row because the refusal rows run through
    // that same harness; the per-thread row would take off time that they never spent. With 40 ns
    // for the game's refusal and 6 casts of 5 ns, the share is 70 ns. The at() throws for an id
    // without an entry in casts, so a refusal row passed here needs its count registered.
    return Of(ids.testBed.oneThread).median + ids.refusals.casts.at(refusal) * StandInCast(ids);
}

// What the plugin (or the lean handler) does of a refusal: the row less the test bed's share.
double PluginShare(const Registered& ids, Id refusal) {
    // A difference of medians in nanoseconds. Where the plugin does little, it is a small
    // remainder of two larger figures, and noise in either of them shows in it at full size.
    return Of(refusal).median - TestBedShare(ids, refusal);
}

// A refusal with the default template against one that finds no quest, both without the test
// bed's share: of the plugin, and of the lean handler.
double ComposedOverFallback(const Registered& ids) {
    // The share comes off each side before the division. With 70 ns of test bed in both, rows of
    // 170 ns and 90 ns give 100 / 20 = 5x, where the rows themselves would give only 1.9x.
    return PluginShare(ids, ids.refusals.defaultTemplate) / PluginShare(ids, ids.refusals.fallback);
}
double LeanComposedOverFallback(const Registered& ids) {
    return PluginShare(ids, ids.refusals.lean) / PluginShare(ids, ids.refusals.leanFallback);
}

// The plugin's default refusal against the lean handler's, both without the test bed's share.
double RefusalOverFloor(const Registered& ids) {
    // 1.0x means that the plugin is level with the lean handler; above that is what it costs over
    // the floor.
    return PluginShare(ids, ids.refusals.defaultTemplate) / PluginShare(ids, ids.refusals.lean);
}

// How many times faster ExpandTemplate is than another form.
double Speedup(const ExpansionIds& ids, Id other) {
    // The other form is the numerator, so higher is better: 300 ns against 100 ns is 3x. The id
    // has to come from the same ExpansionIds, or the two rows would have expanded different
    // templates.
    return Of(other).median / Of(ids.ours).median;
}

// How many times the lean reference pass's time ExpandTemplate takes.
double OverFloor(const ExpansionIds& ids) {
    // Here ExpandTemplate is the numerator, so lower is better, the reverse of Speedup. The goals
    // therefore take the larger of two such ratios as the worst case, but the smaller of two
    // speedups.
    return Of(ids.ours).median / Of(ids.lean).median;
}

void PrintExpansionRatios(const Registered& ids) {
    const std::string longLabel = Format("%zu bytes/50 placeholders", MaxSettingLength);
    // Both pairs must have one type for the braced list to compile, which is why the first label
    // is made a std::string rather than left a literal.
    for (const auto& [label, expansion] :
         {std::pair{std::string("default template"), ids.defaultExpansion},
          std::pair{longLabel, ids.longExpansion}}) {
        std::printf("  ExpandTemplate, %s: %.2fx the time of the lean reference pass; %.2fx over "
                    "the author's one pass, %.2fx over find and resume, %.2fx over find from "
                    "start after each replace, %.2fx over its own six passes, %.1fx over "
                    "std::regex_replace\n",
                    label.c_str(), OverFloor(expansion), Speedup(expansion, expansion.onePass),
                    Speedup(expansion, expansion.resume), Speedup(expansion, expansion.fromStart),
                    Speedup(expansion, expansion.sixPasses), Speedup(expansion, expansion.regex));
    }
}

void PrintRefusalRatios(const Registered& ids) {
    const RefusalIds& r = ids.refusals;
    // The string that FormatTime returns lives until the end of the whole printf statement, so its
    // c_str() is good for the call. The same holds for the calls below.
    std::printf("  The test bed's stand-in dynamic cast: %s per cast (its row over %u casts)\n",
                FormatTime(StandInCast(ids)).c_str(), ids.testBed.castsPerOperation);
    std::printf("  The plugin's share of a refusal, the row less the game's own refusal (%s) and "
                "the row's casts of the stand-in:\n",
                FormatTime(Of(ids.testBed.oneThread).median).c_str());
    // Each id listed here is looked up in casts twice, for the printed count and inside
    // PluginShare, so a row added to the list needs an entry there too.
    for (Id id : {r.defaultTemplate, r.lean, r.longTemplate, r.pool, r.sixPasses, r.fallback,
                  r.leanFallback, r.nullEntry, r.overrideDown, r.keyUp}) {
        std::printf("    %-60s %2u casts %10s\n", Of(id).name.c_str(), r.casts.at(id),
                    FormatTime(PluginShare(ids, id)).c_str());
    }
    // Both ratios are given because the harness time in numerator and denominator draws the ratio
    // of the rows toward 1, and so hides part of the difference that the shares show.
    std::printf("  Refusal, default template against a refusal that finds no quest: %.2fx (the "
                "plugin's shares), %.2fx (the rows)\n",
                ComposedOverFallback(ids), Of(r.defaultTemplate).median / Of(r.fallback).median);
    std::printf("  The lean handler's, default template against a refusal that finds no quest: "
                "%.2fx (the shares), %.2fx (the rows)\n",
                LeanComposedOverFallback(ids), Of(r.lean).median / Of(r.leanFallback).median);
    std::printf("  Refusal, default template against the lean handler's: %.2fx (the shares), "
                "%.2fx (the rows)\n",
                RefusalOverFloor(ids), Of(r.defaultTemplate).median / Of(r.lean).median);
    // Both rows run the same unpatched game code and differ only in the harness, so their
    // difference is the cost of the harness's per-thread state.
    std::printf(
        "  The test bed's per-thread state: %s per refusal (the game's own refusal through "
        "its harness, less through the one-thread harness)\n",
        FormatTime(Of(ids.testBed.perThread).median - Of(ids.testBed.oneThread).median).c_str());
}

// The time per byte of each size against that of 1 KB, for one series.
std::vector<double> Linearity(const ScalingIds& scaling, const std::vector<Id>& series) {
    std::vector<double> ratios;
    // The base is the first size's time per byte, so series and sizes must run in parallel and
    // hold at least one element. With 100 ns for 1,024 bytes, a 256 KB text that takes 28,160 ns
    // comes to 1.10x, where 25,600 ns would be exactly linear.
    const double first = Of(series[0]).median / static_cast<double>(scaling.sizes[0]);
    for (std::size_t i = 0; i < series.size(); ++i) {
        ratios.push_back(Of(series[i]).median / static_cast<double>(scaling.sizes[i]) / first);
    }
    return ratios;
}

void PrintScalingRatios(const ScalingIds& scaling) {
    const std::vector<double> inPlace = Linearity(scaling, scaling.inPlace);
    const std::vector<double> longer = Linearity(scaling, scaling.longer);
    for (std::size_t i = 0; i < scaling.sizes.size(); ++i) {
        const double bytes = static_cast<double>(scaling.sizes[i]);
        std::printf("  ReplaceAll %5zu KB, there and back: same length %.3f ns/byte, %.2fx linear; "
                    "longer %.3f ns/byte, %.2fx linear (time per byte against 1 KB)\n",
                    scaling.sizes[i] / 1024, Of(scaling.inPlace[i]).median / bytes, inPlace[i],
                    Of(scaling.longer[i]).median / bytes, longer[i]);
    }
    // Both block rows work on 1 MB, so this cost belongs to that size alone.
    const double firstTouch = Of(scaling.freshBlock).median - Of(scaling.keptBlock).median;
    // Takes the first touch off the largest size before the time per byte is compared. It relies
    // on the sizes starting at 1 KB and ending at 1 MB, as the 1024.0 and the printed label do.
    // With 200,000 ns at 1 MB, a first touch of 60,000 ns and 120 ns at 1 KB, the ratio is 1.14x
    // instead of 1.63x.
    const double untouchedRatio = (Of(scaling.longer.back()).median - firstTouch) /
                                  static_cast<double>(scaling.sizes.back()) /
                                  (Of(scaling.longer[0]).median / 1024.0);
    std::printf("  ReplaceAll  1024 KB, longer, less the first touch of its new result block (%s): "
                "%.2fx linear\n",
                FormatTime(firstTouch).c_str(), untouchedRatio);
}

std::string FrameShare(const Result& result) {
    // One frame at 60 Hz is about 16,666,667 ns, so a median of 1,667 ns is 0.01% of it.
    constexpr double FrameNanoseconds = 1e9 / 60.0;
    return Format("%-56s %10s = %.4f%% of a frame", result.name.c_str(),
                  FormatTime(result.median).c_str(), 100.0 * result.median / FrameNanoseconds);
}

// Goal alone raises these counters and nothing resets them, so CheckGoals prints them only after
// its last goal, and a second call of it would add to the first one's counts.
int Goals = 0, Missed = 0;

// Composing the notice against finding that no quest holds the item, both without the test bed's
// share: the one's walk finds the quest, names the item and expands the template, the other's
// walk finds none. The plugin's own part of the latter is a few nanoseconds, so the ratio moves
// with the walk as much as with the composition; the goal against the lean handler is the one
// that holds the composition to the floor. The lean handler's same ratio, printed beside it, is
// no floor for this one: its walk that finds no quest takes longer than the plugin's.
constexpr double ComposedOverFallbackLimit = 20;

// Prints the figure whether the goal is met or not, and the reason only on a miss. A miss does not
// stop the run: the remaining goals are still checked, and it shows in the printed lines and the
// final count.
void Goal(bool met, const std::string& goal, const std::string& figure, const char* reason) {
    ++Goals;
    std::printf("%-6s %s: %s\n", met ? "met" : "MISSED", goal.c_str(), figure.c_str());
    if (!met) {
        ++Missed;
        std::printf("       why: %s\n", reason);
    }
}

// Allocations are compared with exactly 0, not with the rounded figure beside the goal: 0.004 per
// operation prints as 0.00 and still misses.
void CheckAllocationGoals(const Registered& ids) {
    const RefusalIds& r = ids.refusals;
    Goal(Of(ids.lookup).allocations == 0 && Of(ids.largeLookup).allocations == 0,
         "0 allocations in the lookup",
         Format("%.2f and %.2f per lookup", Of(ids.lookup).allocations,
                Of(ids.largeLookup).allocations),
         "FindOwningQuest allocated; it is to read the game's records in place and nothing else");
    Goal(Of(r.fallback).allocations == 0 && Of(r.nullEntry).allocations == 0,
         "0 allocations on the fallback path",
         Format("%.2f (no quest), %.2f (null entry) per refusal", Of(r.fallback).allocations,
                Of(r.nullEntry).allocations),
         "the fallback path made a text instead of handing back the setting's own characters");
    Goal(Of(r.overrideDown).allocations == 0, "0 allocations on the override path",
         Format("%.2f per refusal", Of(r.overrideDown).allocations),
         "the override path made a text instead of handing back the setting's own characters");
    // The rows whose notice is composed in a single read. The six-pass rows are left out, as this
    // goal does not cover them.
    const Id oneRead[] = {r.defaultTemplate,         r.longTemplate,        r.pool, ids.composed,
                          ids.defaultExpansion.ours, ids.longExpansion.ours};
    // Counts cannot be negative, so the sum is 0 only if each row's own count is 0. The separate
    // figures printed with the goal tell which row allocated.
    double allocated = 0;
    for (Id id : oneRead) {
        allocated += Of(id).allocations;
    }
    Goal(allocated == 0, "0 allocations wherever the notice is composed in one read",
         Format("%.2f (default template), %.2f (%zu bytes), %.2f (pool) per refusal; %.2f per "
                "ComposeNotice; %.2f and %.2f per ExpandTemplate",
                Of(r.defaultTemplate).allocations, Of(r.longTemplate).allocations, MaxSettingLength,
                Of(r.pool).allocations, Of(ids.composed).allocations,
                Of(ids.defaultExpansion.ours).allocations, Of(ids.longExpansion.ours).allocations),
         "a notice that the one read composes made a working text");
}

void CheckSpeedGoals(const Registered& ids) {
    // Shared by the expansion goals below; the refusal goals give reasons of their own.
    const char* slower =
        "ExpandTemplate has slowed down, or the machine was busy during its repetitions (see CV)";
    const RefusalIds& r = ids.refusals;
    Goal(ComposedOverFallback(ids) <= ComposedOverFallbackLimit,
         Format("a refusal with the default template at most %.0fx one that finds no quest, the "
                "plugin's shares",
                ComposedOverFallbackLimit),
         Format("%.2fx (%s against %s)", ComposedOverFallback(ids),
                FormatTime(PluginShare(ids, r.defaultTemplate)).c_str(),
                FormatTime(PluginShare(ids, r.fallback)).c_str()),
         "composing the notice has slowed down, or the machine was busy (see CV)");
    // Limits are inclusive. Shares of 60 ns against 50 ns make 1.2x and meet this one; 70 ns
    // against 50 ns make 1.4x and miss it.
    Goal(RefusalOverFloor(ids) <= 1.3,
         "a refusal with the default template at most 1.3x the lean handler's, the shares",
         Format("%.2fx (%s against %s)", RefusalOverFloor(ids),
                FormatTime(PluginShare(ids, r.defaultTemplate)).c_str(),
                FormatTime(PluginShare(ids, r.lean)).c_str()),
         "the plugin's refusal has slowed down against the floor, or the machine was busy (see "
         "CV)");
    const double defaultOverFloor = OverFloor(ids.defaultExpansion);
    const double longOverFloor = OverFloor(ids.longExpansion);
    // The larger ratio decides, so one template cannot make up for the other.
    Goal(std::max(defaultOverFloor, longOverFloor) <= 1.2,
         Format("expansion at most 1.2x the lean reference pass, default template and %zu "
                "bytes/50 placeholders",
                MaxSettingLength),
         Format("%.2fx and %.2fx", defaultOverFloor, longOverFloor), slower);
    const double defaultOverResume = Speedup(ids.defaultExpansion, ids.defaultExpansion.resume);
    Goal(defaultOverResume >= 1.5,
         "expansion at least 1.5x find and resume + replace, default template",
         Format("%.2fx", defaultOverResume), slower);
    const double longOverResume = Speedup(ids.longExpansion, ids.longExpansion.resume);
    // The long template has a higher limit than the default one, so the two are separate goals
    // rather than one on the smaller speedup.
    Goal(longOverResume >= 2.5,
         Format("expansion at least 2.5x find and resume + replace, %zu bytes/50 placeholders",
                MaxSettingLength),
         Format("%.2fx", longOverResume), slower);
    const double defaultOverRegex = Speedup(ids.defaultExpansion, ids.defaultExpansion.regex);
    const double longOverRegex = Speedup(ids.longExpansion, ids.longExpansion.regex);
    // For a speedup the worst case is the smaller figure, hence min here.
    Goal(std::min(defaultOverRegex, longOverRegex) >= 20,
         "expansion at least 20x std::regex_replace, both templates",
         Format("%.1fx and %.1fx", defaultOverRegex, longOverRegex), slower);
}

void CheckScalingGoal(const ScalingIds& scaling) {
    const std::vector<double> inPlace = Linearity(scaling, scaling.inPlace);
    const std::vector<double> longer = Linearity(scaling, scaling.longer);
    double worstRatio = 0;
    std::string worst;
    // Starts at 1 because the first size is the base and its ratio is 1 by construction. The loop
    // ends at the first size above 256 KB, so the sizes must ascend; larger ones are printed by
    // PrintScalingRatios but not judged here.
    for (std::size_t i = 1; i < scaling.sizes.size() && scaling.sizes[i] <= 256 * 1024; ++i) {
        // std::pair deduces const char* for both labels although the literals differ in length, so
        // the two pairs share a type.
        for (const auto& [series, ratio] :
             {std::pair{"same length", inPlace[i]}, std::pair{"longer", longer[i]}}) {
            // worstRatio starts at 0, so the first positive ratio fills in worst. On a tie the
            // earlier size keeps its place.
            if (ratio > worstRatio) {
                worstRatio = ratio;
                worst = Format("%s at %zu KB", series, scaling.sizes[i] / 1024);
            }
        }
    }
    Goal(worstRatio <= 1.1, "ReplaceAll at most 1.1x the time per byte of 1 KB, up to 256 KB",
         Format("%.2fx at worst (%s)", worstRatio, worst.c_str()),
         "ReplaceAll's time per byte grows with the text, or the machine was busy (see CV)");
}

} // namespace

void PrintRatios(const Registered& ids) {
    std::printf("\nRatios in this run (of medians)\n");
    PrintExpansionRatios(ids);
    PrintRefusalRatios(ids);
    PrintScalingRatios(ids.scaling);
    // Both ratios have the realistic entry's lookup as denominator, so they can be compared with
    // each other.
    std::printf("  FindOwningQuest, 100 lists/1,000 instances against the realistic entry: "
                "%.1fx; every presence bit set against the realistic entry: %.1fx\n",
                Of(ids.largeLookup).median / Of(ids.lookup).median,
                Of(ids.lookupAllBitsSet).median / Of(ids.lookup).median);
    std::printf("  LoadSettings, full file against none: %.1fx\n",
                Of(ids.startUps.settingsFull).median / Of(ids.startUps.settingsNone).median);
    std::printf("  Start-up, shipped settings file against none: %.1fx\n",
                Of(ids.startUps.startShipped).median / Of(ids.startUps.startNone).median);
    std::printf("  Start-up, full 99-entry pool against no settings file: %.1fx\n",
                Of(ids.startUps.startFull).median / Of(ids.startUps.startNone).median);
}

void PrintDll(const DllFacts& dll) {
    std::printf("\nDLL: %s, %ju bytes; its parts, from the linker map beside it:\n\n",
                dll.path.c_str(), dll.size);
    // Writes the head of a Markdown table. The 42 dashes cover the 40-column name and a space on
    // each side, and the colon aligns the byte counts to the right. A name over 40 characters is
    // not cut; it only widens its own row.
    std::printf("| %-40s | %6s |\n|%s|-------:|\n", "Part", "Bytes", std::string(42, '-').c_str());
    for (const DllPart& part : dll.parts) {
        std::printf("| %-40s | %6ju |\n", part.name.c_str(), part.bytes);
    }
}

void PrintFrameShares(const RefusalIds& r) {
    std::printf("\nA refusal against a 60 Hz frame (16.7 ms)\n");
    for (Id id : {r.defaultTemplate, r.longTemplate, r.pool, r.sixPasses, r.fallback,
                  r.overrideDown, r.keyUp}) {
        std::printf("  %s\n", FrameShare(Of(id)).c_str());
    }
}

void CheckGoals(const Registered& ids, const DllFacts& dll) {
    std::printf("\nGoals\n");
    CheckAllocationGoals(ids);
    CheckSpeedGoals(ids);
    CheckScalingGoal(ids.scaling);
    // The limit is inclusive: 24,576 bytes meet it and 24,577 miss. The reason speaks of the parts
    // above, so PrintDll has to be called before CheckGoals.
    Goal(dll.size <= 24 * 1024, "DLL at most 24 KB (24,576 bytes)", Format("%ju bytes", dll.size),
         "the DLL has grown; the parts above show what each part brings");
    std::printf("%d of %d goals missed\n", Missed, Goals);
}

} // namespace bench
