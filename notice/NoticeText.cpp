#include "NoticeText.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// The texts that the six passes put in the place of the placeholders, in the same order.
struct Insertions {
    std::string_view texts[PlaceholderCount];
};

Insertions InsertionsOf(const NoticeValues& values) {
    return {{"\n", values.itemName, values.itemFormId, values.questName, values.questFormId,
             values.questEditorId}};
}

constexpr std::size_t NoPlaceholder = PlaceholderCount;

// The bytes of text from `from` on, length of them or all that are left: a part that is known to
// lie in the text, taken without the check (and the exception) of substr.
std::string_view Part(std::string_view text, std::size_t from,
                      std::size_t length = std::string_view::npos) {
    const std::size_t left = text.size() - from;
    return {text.data() + from, length < left ? length : left};
}

void CopyBytes(char* out, const char* bytes, std::size_t size) {
    if (size > 0) {
        std::memcpy(out, bytes, size);
    }
}

bool SameBytes(const char* bytes, std::string_view other) {
    for (std::size_t i = 0; i < other.size(); ++i) {
        if (bytes[i] != other[i]) {
            return false;
        }
    }
    return true;
}

// The six placeholders are of six different lengths, so the "}" that ends one tells which it
// must be: for each length up to the longest, the placeholder of that length, or NoPlaceholder.
constexpr std::size_t LongestPlaceholder = QuestEditorIdPlaceholder.size();
struct PlaceholdersByLength {
    std::size_t of[LongestPlaceholder + 1];
};
constexpr PlaceholdersByLength ByLength = [] {
    PlaceholdersByLength table{};
    for (std::size_t& entry : table.of) {
        entry = NoPlaceholder;
    }
    for (std::size_t i = 0; i < PlaceholderCount; ++i) {
        table.of[Placeholders[i].size()] = i;
    }
    return table;
}();
static_assert(
    [] {
        std::size_t found = 0;
        for (std::size_t entry : ByLength.of) {
            found += entry != NoPlaceholder;
        }
        return found == PlaceholderCount;
    }(),
    "each placeholder has a length of its own");

// The placeholder that begins at text[at], a "{", as an index into Placeholders; NoPlaceholder
// when none does.
std::size_t PlaceholderAt(std::string_view text, std::size_t at) {
    const std::size_t end =
        text.size() - at < LongestPlaceholder ? text.size() : at + LongestPlaceholder;
    for (std::size_t close = at + 1; close < end; ++close) {
        if (text[close] == '}') {
            const std::size_t placeholder = ByLength.of[close + 1 - at];
            return placeholder != NoPlaceholder &&
                           SameBytes(text.data() + at, Placeholders[placeholder])
                       ? placeholder
                       : NoPlaceholder;
        }
    }
    return NoPlaceholder;
}

// Where the next "{" at or after from is; the text's size when there is none.
std::size_t NextBrace(std::string_view text, std::size_t from) {
    while (from < text.size() && text[from] != '{') {
        ++from;
    }
    return from;
}

// Whether text is the beginning of a placeholder, but not all of it.
bool BeginsAPlaceholder(std::string_view text) {
    for (std::string_view placeholder : Placeholders) {
        if (text.size() < placeholder.size() && SameBytes(placeholder.data(), text)) {
            return true;
        }
    }
    return false;
}

bool HoldsBrace(std::string_view text) {
    return NextBrace(text, 0) < text.size();
}

// Appends bytes to the limit bytes at out, of which written are taken; returns how many are.
std::size_t AppendBounded(char* out, std::size_t limit, std::size_t written,
                          std::string_view bytes) {
    const std::size_t room = limit - written;
    const std::size_t taken = bytes.size() < room ? bytes.size() : room;
    CopyBytes(out + written, bytes.data(), taken);
    return written + taken;
}

std::size_t ExpandInOnePass(std::string_view text, const Insertions& insertions, char* out,
                            std::size_t limit) {
    std::size_t written = 0;
    std::size_t copiedUpTo = 0;
    for (std::size_t at = NextBrace(text, 0); at < text.size() && written < limit;
         at = NextBrace(text, at)) {
        const std::size_t placeholder = PlaceholderAt(text, at);
        if (placeholder == NoPlaceholder) {
            ++at;
            continue;
        }
        written = AppendBounded(out, limit, written, Part(text, copiedUpTo, at - copiedUpTo));
        written = AppendBounded(out, limit, written, insertions.texts[placeholder]);
        at += Placeholders[placeholder].size();
        copiedUpTo = at;
    }
    if (written < limit) {
        written = AppendBounded(out, limit, written, Part(text, copiedUpTo));
    }
    return written;
}

bool OneScanGivesTheSameText(std::string_view text, const Insertions& insertions) {
    // Every placeholder begins with "{" and ends with "}", with neither in between. So the six
    // passes can find a placeholder that the template does not hold only where an inserted text
    // brings a "{" in, or where a "{" of the template that starts no placeholder is followed by
    // the beginning of one, up to an inserted text that could finish it. A line feed finishes
    // none.
    for (std::size_t at = NextBrace(text, 0); at < text.size();) {
        const std::size_t placeholder = PlaceholderAt(text, at);
        if (placeholder != NoPlaceholder) {
            if (HoldsBrace(insertions.texts[placeholder])) {
                return false;
            }
            at = NextBrace(text, at + Placeholders[placeholder].size());
            continue;
        }
        const std::size_t next = NextBrace(text, at + 1);
        if (next < text.size() && BeginsAPlaceholder(Part(text, at, next - at))) {
            const std::size_t following = PlaceholderAt(text, next);
            if (following != NoPlaceholder && Placeholders[following] != LineBreakPlaceholder) {
                return false;
            }
        }
        at = next;
    }
    return true;
}

bool LiesIn(std::string_view part, std::string_view text) {
    const auto at = reinterpret_cast<std::uintptr_t>(part.data());
    const auto start = reinterpret_cast<std::uintptr_t>(text.data());
    return at >= start && at <= start + text.size();
}

// A replacement no longer than the pattern, in the text's own block: in one forward pass, the
// bytes that are kept are moved up behind the text written so far, which never overtakes what is
// still to be read.
void ReplaceInPlace(ByteString& text, std::string_view pattern, std::string_view replacement) {
    char* bytes = text.OwnBytes();
    const std::string_view source(bytes, text.size());
    std::size_t written = 0;
    std::size_t from = 0;
    for (std::size_t at = source.find(pattern); at != std::string_view::npos;
         at = source.find(pattern, from)) {
        if (written != from) {
            std::memmove(bytes + written, bytes + from, at - from);
        }
        written += at - from;
        CopyBytes(bytes + written, replacement.data(), replacement.size());
        written += replacement.size();
        from = at + pattern.size();
    }
    if (written != from) {
        std::memmove(bytes + written, bytes + from, source.size() - from);
    }
    text.Shorten(written + (source.size() - from));
}

} // namespace

bool ReplaceAll(ByteString& text, std::string_view pattern, std::string_view replacement) {
    const std::string_view source = text;
    if (pattern.empty()) {
        return true; // nothing to find: every caller passes a placeholder
    }
    if (replacement.size() <= pattern.size() && text.OwnBytes() && !LiesIn(pattern, source) &&
        !LiesIn(replacement, source)) {
        ReplaceInPlace(text, pattern, replacement);
        return true;
    }
    std::size_t occurrences = 0;
    for (std::size_t at = source.find(pattern); at != std::string_view::npos;
         at = source.find(pattern, at + pattern.size())) {
        ++occurrences;
    }
    if (occurrences == 0) {
        return true;
    }
    // A longer replacement: the result is sized once, in a block of its own, and written in one
    // forward pass; replacing in place from the start would move the rest of the text for every
    // occurrence.
    const std::size_t kept = source.size() - occurrences * pattern.size();
    if (replacement.size() > (SIZE_MAX - 1 - kept) / occurrences) {
        return false; // more than the address space holds
    }
    ByteString result;
    char* out = result.Allocate(kept + occurrences * replacement.size());
    if (!out) {
        return false;
    }
    std::size_t from = 0;
    for (std::size_t at = source.find(pattern); at != std::string_view::npos;
         at = source.find(pattern, from)) {
        CopyBytes(out, source.data() + from, at - from);
        out += at - from;
        CopyBytes(out, replacement.data(), replacement.size());
        out += replacement.size();
        from = at + pattern.size();
    }
    CopyBytes(out, source.data() + from, source.size() - from);
    // Pattern and replacement, which may lie in the text, are no longer read.
    text = std::move(result);
    return true;
}

bool ExpandInSixPasses(std::string_view templateText, const NoticeValues& values,
                       ByteString& result) {
    if (!result.Assign(templateText)) {
        return false;
    }
    const Insertions insertions = InsertionsOf(values);
    for (std::size_t i = 0; i < PlaceholderCount; ++i) {
        if (!ReplaceAll(result, Placeholders[i], insertions.texts[i])) {
            return false;
        }
    }
    return true;
}

bool ExpandsInOnePass(std::string_view templateText, const NoticeValues& values) {
    return OneScanGivesTheSameText(templateText, InsertionsOf(values));
}

std::optional<std::size_t> ExpandTemplate(std::string_view templateText, const NoticeValues& values,
                                          char* out, std::size_t limit) {
    const Insertions insertions = InsertionsOf(values);
    if (OneScanGivesTheSameText(templateText, insertions)) {
        return ExpandInOnePass(templateText, insertions, out, limit);
    }
    ByteString expanded;
    if (!ExpandInSixPasses(templateText, values, expanded)) {
        return std::nullopt;
    }
    return AppendBounded(out, limit, 0, expanded);
}
