// The rows of the text work: the owning quest lookup, the composition of a notice, the expansion
// of a template against the same expansion written the usual ways, and ReplaceAll from 1 KB to
// 1 MB.
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Allocations.h"
#include "AuthorForms.h"
#include "ComposeNotice.h"
#include "LeanFloor.h"
#include "NoticeText.h"
#include "OwningQuest.h"
#include "RefusalHandler.h"
#include "Rows.h"

namespace bench {
namespace {

using Expansion = std::optional<std::size_t> (*)(std::string_view, const NoticeValues&, char*,
                                                 std::size_t);

// The template expanded whole, and how many allocations that took.
std::string Expanded(Expansion expand, const std::string& templateText, const NoticeValues& values,
                     std::size_t* allocated) {
    // The buffer is on the stack, so it adds nothing to the allocation count.
    char out[ExpansionRoom];
    // The two readings of the counter enclose the expansion alone; the string returned at the end
    // is built after the difference is taken.
    const std::size_t before = allocations::Count();
    const std::optional<std::size_t> written = expand(templateText, values, out, sizeof out);
    *allocated = allocations::Count() - before;
    // A length equal to the room is refused too, because a text that just fits cannot be told from
    // one that was cut there. The empty optional is tested first, as it must not be dereferenced.
    if (!written || *written == sizeof out) {
        Fail("an expansion gave no text, or one that fills its room");
    }
    return std::string(out, *written);
}

// The template expands to the same text every way, and in one read: without working texts.
void CheckExpansions(const std::string& label, const std::string& text,
                     const AuthorValues& values) {
    const NoticeValues view = ViewOf(values);
    std::size_t allocated, allocatedBySixPasses;
    // This text becomes the reference: every other way below is compared with it, so a failure
    // names the way that differs from ExpandTemplate.
    const std::string ours = Expanded(ExpandTemplate, text, view, &allocated);
    if (allocated != 0) {
        Fail("%s: ExpandTemplate took memory, as only the six passes need it", label.c_str());
    }
    if (Expanded(ExpandInSixPasses, text, view, &allocatedBySixPasses) != ours) {
        Fail("%s: the six passes gave another text than ExpandTemplate", label.c_str());
    }
    if (ExpandWithRegex(text, BuildRegexPasses(values)) != ours) {
        Fail("%s: std::regex_replace gave another text than ExpandTemplate", label.c_str());
    }
    if (ExpandFindAndResume(text, values) != ours || ExpandFromStart(text, values) != ours) {
        Fail("%s: find and replace gave another text than ExpandTemplate", label.c_str());
    }
    std::string onePass;
    ExpandInOnePass(text, values, onePass);
    if (onePass != ours) {
        Fail("%s: the author's one pass gave another text than ExpandTemplate", label.c_str());
    }
    char lean[ExpansionRoom];
    const std::size_t written = LeanExpand(text, view, lean, sizeof lean);
    // LeanHandsOver is a mark, not a length, so it has to be ruled out before the value is used to
    // read from the buffer.
    if (written == LeanHandsOver || std::string(lean, written) != ours) {
        Fail("%s: the lean pass gave another text than ExpandTemplate", label.c_str());
    }
}

// The function is a template argument rather than a parameter, so each row gets its own loop body
// with the callee known at compile time.
template <Expansion expand> void ExpandInto(const std::string& text, const NoticeValues& values) {
    char out[ExpansionRoom];
    DoNotOptimize(expand(text, values, out, sizeof out));
    DoNotOptimize(out);
}

// 64-byte segments with one placeholder each.
std::string SegmentText(std::size_t bytes, const char* placeholder) {
    // With {quest name} the sentence has 25 + 12 + 12 = 49 characters, and 15 spaces pad it to 64.
    // A placeholder of more than 27 characters would lose the end of the sentence.
    std::string segment = std::string("Amulet of Kings, held by ") + placeholder + " until done.";
    segment.resize(64, ' ');
    std::string text;
    text.reserve(bytes);
    // Whole segments are appended, so the size is exact only for multiples of 64: 1024 bytes give
    // 16 segments, while 1000 would give 1024 bytes as well.
    while (text.size() < bytes) {
        text += segment;
    }
    return text;
}

} // namespace

// The answer is compared with the expected owner once, before the row is registered, so the timed
// loop holds nothing but the lookup.
Id Lookup(const std::string& name, const InventoryEntry* entry, const GameQuest* owner) {
    if (FindOwningQuest(entry) != owner) {
        Fail("%s: the lookup did not find the owner", name.c_str());
    }
    // The closure keeps only the pointer and runs after this function has returned, so the entry
    // must outlive the run.
    return Timed(name, [entry] { DoNotOptimize(FindOwningQuest(entry)); });
}

// Into a buffer of the size of the game's, as the refusal handler composes.
Id Composition(const BenchWorld& world) {
    UseDefaults();
    // The expected text comes from another expansion and from WorldValues, so those values have to
    // describe the same item and quest as the world passed in.
    const std::string expected = ExpandFindAndResume(std::string(Defaults.Message), WorldValues());
    char notice[NoticeBufferSize];
    if (!ComposeNotice(world.item, world.owner, notice, sizeof notice - 1) || notice != expected) {
        Fail("ComposeNotice did not give '%s'", expected.c_str());
    }
    // UseDefaults goes along with the loop because the settings are global and the rows run later,
    // in shuffled order. The world is captured by reference and must live until the run is over.
    return Timed(
        "ComposeNotice: default template",
        [&world] {
            char notice[NoticeBufferSize];
            DoNotOptimize(ComposeNotice(world.item, world.owner, notice, sizeof notice - 1));
            DoNotOptimize(notice);
        },
        UseDefaults);
}

ExpansionIds Expansions(const std::string& label, const std::string& templateText) {
    // Kept for the life of the program, for the loops to work on.
    const auto values = std::make_shared<const AuthorValues>(WorldValues());
    const auto view = std::make_shared<const NoticeValues>(ViewOf(*values));
    // The regex passes are built here once, so their construction is not part of the
    // std::regex_replace row.
    const auto passes = std::make_shared<const std::vector<RegexPass>>(BuildRegexPasses(*values));
    // A copy is needed, since callers pass temporaries that are gone before the loops run.
    const auto text = std::make_shared<const std::string>(templateText);
    CheckExpansions(label, *text, *values);

    ExpansionIds ids;
    ids.ours = Timed(label + ": ExpandTemplate (one read)",
                     [text, view] { ExpandInto<ExpandTemplate>(*text, *view); });
    // LeanExpand reports a hand-over through a special value instead of an optional, so it does
    // not fit ExpandInto and has a loop of its own.
    ids.lean = Timed(label + ": lean reference pass (the floor)", [text, view] {
        char out[ExpansionRoom];
        DoNotOptimize(LeanExpand(*text, *view, out, sizeof out));
        DoNotOptimize(out);
    });
    ids.sixPasses = Timed(label + ": the six passes (ReplaceAll)",
                          [text, view] { ExpandInto<ExpandInSixPasses>(*text, *view); });
    ids.regex = Timed(label + ": std::regex_replace",
                      [text, passes] { DoNotOptimize(ExpandWithRegex(*text, *passes)); });
    ids.resume = Timed(label + ": find and resume + replace",
                       [text, values] { DoNotOptimize(ExpandFindAndResume(*text, *values)); });
    // The author's string is reserved once and reused by every expansion.
    const auto reused = std::make_shared<std::string>();
    // The room suffices for the result: CheckExpansions has already shown that the text is shorter
    // than ExpansionRoom.
    reused->reserve(ExpansionRoom);
    ids.onePass =
        Timed(label + ": one pass, reserved std::string + memchr", [text, values, reused] {
            ExpandInOnePass(*text, *values, *reused);
            DoNotOptimize(*reused);
        });
    ids.fromStart = Timed(label + ": find from start after each replace",
                          [text, values] { DoNotOptimize(ExpandFromStart(*text, *values)); });
    return ids;
}

ScalingIds RegisterReplaceAll() {
    // Static, so that the closures can use these pointers without capturing them. Neither
    // replacement contains the pattern or occurs elsewhere in the segment, so replacing there and
    // back restores the text.
    static const char* const pattern = "{quest name}";
    static const char* const sameLength = "{QUEST NAME}";
    static const char* const longer = "The Quest of the Blades";
    const auto replaceAll = [](ByteString& text, const char* from, const char* to) {
        if (!ReplaceAll(text, from, to)) {
            Fail("ReplaceAll ran out of memory");
        }
    };
    ScalingIds ids;
    for (std::size_t kilobytes : {1, 4, 16, 64, 256, 1024}) {
        const std::size_t bytes = kilobytes * 1024;
        const auto text = std::make_shared<ByteString>();
        const std::size_t occurrences = bytes / 64;
        // 23 - 12 = 11 bytes for each occurrence: the 1 KB text, with 16 of them, grows to 1024 +
        // 176 = 1200 bytes.
        const std::size_t grownBy = std::strlen(longer) - std::strlen(pattern);
        ByteString pass, longerPass;
        // The order matters, as each replacement is followed by the checks of its result: first
        // the same-length pass, then the longer one by size and by absence of the pattern, last
        // the way back to the original text.
        if (!text->Assign(SegmentText(bytes, pattern)) || !pass.Assign(*text) ||
            !longerPass.Assign(*text) || !ReplaceAll(pass, pattern, sameLength) ||
            pass != SegmentText(bytes, sameLength) || !ReplaceAll(longerPass, pattern, longer) ||
            longerPass.size() != bytes + occurrences * grownBy ||
            std::string_view(longerPass).find(pattern) != std::string_view::npos ||
            !ReplaceAll(longerPass, longer, pattern) ||
            std::string_view(longerPass) != std::string_view(*text)) {
            Fail("ReplaceAll over %zu KB did not replace every occurrence", kilobytes);
        }
        char name[96];
        // One element per size goes into each of the three lists, so the same index means the same
        // size in all of them.
        ids.sizes.push_back(bytes);
        std::snprintf(name, sizeof name, "ReplaceAll: %zu KB, %zu occurrences, same length",
                      kilobytes, occurrences);
        // One timed operation is two passes, there and back, so every call starts from the same
        // text.
        ids.inPlace.push_back(Timed(name, [text, replaceAll] {
            replaceAll(*text, pattern, sameLength);
            replaceAll(*text, sameLength, pattern);
        }));
        std::snprintf(name, sizeof name, "ReplaceAll: %zu KB, %zu occurrences, longer", kilobytes,
                      occurrences);
        // Works on the same shared text as the same-length row, which is possible because both
        // restore it. The second pass here shrinks the text again.
        ids.longer.push_back(Timed(name, [text, replaceAll] {
            replaceAll(*text, pattern, longer);
            replaceAll(*text, longer, pattern);
        }));
    }

    constexpr std::size_t bytes = 1024 * 1024;
    ids.freshBlock = Timed("Reference: new 1 MB block, filled, freed", [] {
        // Without an initializer the array is left unfilled, so the memset is the first to write
        // to the new block.
        std::unique_ptr<char[]> block(new char[bytes]);
        std::memset(block.get(), 'x', bytes);
        DoNotOptimize(block[bytes - 1]);
    });
    // The closure shares ownership, so the block outlives this function and only the filling is
    // timed; the gap to the row above is the cost of obtaining and freeing fresh memory.
    const std::shared_ptr<char[]> kept(new char[bytes]);
    ids.keptBlock = Timed("Reference: the same 1 MB block filled again", [kept] {
        std::memset(kept.get(), 'x', bytes);
        DoNotOptimize(kept[bytes - 1]);
    });
    return ids;
}

} // namespace bench
