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

// The placeholders by their place in Placeholders.
enum : std::size_t { LineBreak, ItemName, ItemFormId, QuestName, QuestFormId, QuestEditorId };
constexpr std::size_t NoPlaceholder = PlaceholderCount;
static_assert(Placeholders[LineBreak] == LineBreakPlaceholder &&
              Placeholders[QuestEditorId] == QuestEditorIdPlaceholder);

// The placeholders of the item and of the quest differ first in the byte behind "{item " and
// behind "{quest ".
constexpr std::size_t ItemWordAt = 6, QuestWordAt = 7;
static_assert(ItemNamePlaceholder[ItemWordAt] == 'n' && ItemFormIdPlaceholder[ItemWordAt] == 'f');
static_assert(QuestNamePlaceholder[QuestWordAt] == 'n' &&
              QuestFormIdPlaceholder[QuestWordAt] == 'f' &&
              QuestEditorIdPlaceholder[QuestWordAt] == 'e');

void CopyBytes(char* out, const char* bytes, std::size_t size) {
    if (size > 0) {
        std::memcpy(out, bytes, size);
    }
}

std::uint32_t FourBytesAt(const char* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Whether the placeholder begins at `at`, with left bytes from there to the end of the text. The
// shortest placeholder has four bytes: they are compared four at a time, the last four perhaps
// overlapping the ones before, with no call for a placeholder that the first bytes already told.
bool Begins(const char* at, std::size_t left, std::string_view placeholder) {
    static_assert(LineBreakPlaceholder.size() == sizeof(std::uint32_t));
    if (left < placeholder.size()) {
        return false;
    }
    const std::size_t last = placeholder.size() - sizeof(std::uint32_t);
    for (std::size_t i = 0; i < last; i += sizeof(std::uint32_t)) {
        if (FourBytesAt(at + i) != FourBytesAt(placeholder.data() + i)) {
            return false;
        }
    }
    return FourBytesAt(at + last) == FourBytesAt(placeholder.data() + last);
}

// The placeholder that begins at the "{" at `at`, with left bytes from there to the end of the
// text, as an index into Placeholders; NoPlaceholder when none does. The bytes behind the brace
// tell which one it can be, so only that one is compared.
std::size_t PlaceholderAt(const char* at, std::size_t left) {
    std::size_t candidate;
    if (left > QuestWordAt && at[1] == 'q') {
        const char word = at[QuestWordAt];
        candidate = word == 'n' ? QuestName : word == 'f' ? QuestFormId : QuestEditorId;
    } else if (left > ItemWordAt && at[1] == 'i') {
        candidate = at[ItemWordAt] == 'f' ? ItemFormId : ItemName;
    } else if (left > 1 && at[1] == 'b') {
        candidate = LineBreak;
    } else {
        return NoPlaceholder;
    }
    return Begins(at, left, Placeholders[candidate]) ? candidate : NoPlaceholder;
}

// Whether the bytes are the beginning of a placeholder, but not all of it.
bool BeginsAPlaceholder(const char* bytes, std::size_t size) {
    for (std::string_view placeholder : Placeholders) {
        if (size < placeholder.size() && std::memcmp(bytes, placeholder.data(), size) == 0) {
            return true;
        }
    }
    return false;
}

// Room for limit bytes at out, of which written are taken.
struct Bounded {
    char* out;
    std::size_t limit;
    std::size_t written;
};

void Append(Bounded& to, const char* bytes, std::size_t size) {
    const std::size_t room = to.limit - to.written;
    const std::size_t taken = size < room ? size : room;
    CopyBytes(to.out + to.written, bytes, taken);
    to.written += taken;
}

// Which values hold a "{", each looked for the first time its placeholder is met.
struct BracedValues {
    unsigned known = 0, braced = 0;
};

bool HoldsBrace(BracedValues& values, const Insertions& insertions, std::size_t placeholder) {
    const unsigned bit = 1u << placeholder;
    if (!(values.known & bit)) {
        values.known |= bit;
        // A name is a few bytes: a loop of its own costs less than the call of memchr.
        for (const char c : insertions.texts[placeholder]) {
            if (c == '{') {
                values.braced |= bit;
                break;
            }
        }
    }
    return values.braced & bit;
}

// Room from `to` up to `full`, filled from its start.
struct Room {
    char* to;
    char* const full;
};

// As many of the bytes as the room holds, copied one by one: a value or a run of the template
// between placeholders is a few bytes, which a plain loop copies sooner than a call of the C
// runtime or a string instruction.
void CopyIn(Room& room, std::string_view bytes) {
    const std::size_t left = static_cast<std::size_t>(room.full - room.to);
    const std::size_t taken = bytes.size() < left ? bytes.size() : left;
    for (std::size_t i = 0; i < taken; ++i) {
        room.to[i] = bytes[i];
    }
    room.to += taken;
}

// The template's text from `at` up to its next "{" or its end, copied in as far as the room
// holds; where the copy stopped.
const char* CopyUpToBrace(Room& room, const char* at, const char* end) {
    const std::size_t left = static_cast<std::size_t>(room.full - room.to);
    const char* const stop = static_cast<std::size_t>(end - at) < left ? end : at + left;
    while (at != stop && *at != '{') {
        *room.to++ = *at++;
    }
    return at;
}

const char* NextBrace(const char* at, const char* end) {
    while (at != end && *at != '{') {
        ++at;
    }
    return at;
}

constexpr std::size_t TakeSixPasses = SIZE_MAX;

// The one forward read of ExpandTemplate: the number of bytes written, or TakeSixPasses where the
// six passes could find a placeholder that the template does not hold. Every placeholder begins
// with "{" and ends with "}", with neither in between, so they can only where a value brings a
// "{" in, or where a "{" that starts no placeholder is followed, up to the next "{", by the
// beginning of one and then by a placeholder whose value could finish it (a line feed finishes
// none). Once the room is full and no such "{" is pending, nothing further on can change what is
// written: a placeholder that the passes could make reaches back no further than its own "{".
std::size_t ExpandInOnePass(std::string_view text, const Insertions& insertions, char* out,
                            std::size_t limit) {
    Room room{out, out + limit};
    BracedValues braced;
    const char* at = text.data();
    const char* const end = at + text.size();
    const char* strayBrace = nullptr; // the last "{", when it starts no placeholder
    for (;;) {
        at = CopyUpToBrace(room, at, end);
        if (at != end && *at != '{') {
            // The room is full: only a pending "{" could still change what is written.
            at = strayBrace ? NextBrace(at, end) : end;
        }
        if (at == end) {
            return static_cast<std::size_t>(room.to - out);
        }
        const std::size_t placeholder = PlaceholderAt(at, static_cast<std::size_t>(end - at));
        if (placeholder == NoPlaceholder) {
            strayBrace = at;
            CopyIn(room, {at++, 1});
            continue;
        }
        if (placeholder != LineBreak &&
            ((strayBrace &&
              BeginsAPlaceholder(strayBrace, static_cast<std::size_t>(at - strayBrace))) ||
             HoldsBrace(braced, insertions, placeholder))) {
            return TakeSixPasses;
        }
        strayBrace = nullptr;
        CopyIn(room, insertions.texts[placeholder]);
        if (room.to == room.full) {
            return limit;
        }
        at += Placeholders[placeholder].size();
    }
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

std::optional<std::size_t> ExpandInSixPasses(std::string_view templateText,
                                             const NoticeValues& values, char* out,
                                             std::size_t limit) {
    ByteString expanded;
    if (!expanded.Assign(templateText)) {
        return std::nullopt;
    }
    const Insertions insertions = InsertionsOf(values);
    for (std::size_t i = 0; i < PlaceholderCount; ++i) {
        if (!ReplaceAll(expanded, Placeholders[i], insertions.texts[i])) {
            return std::nullopt;
        }
    }
    Bounded to{out, limit, 0};
    Append(to, expanded.c_str(), expanded.size());
    return to.written;
}

std::optional<std::size_t> ExpandTemplate(std::string_view templateText, const NoticeValues& values,
                                          char* out, std::size_t limit) {
    const std::size_t written = ExpandInOnePass(templateText, InsertionsOf(values), out, limit);
    if (written != TakeSixPasses) {
        return written;
    }
    return ExpandInSixPasses(templateText, values, out, limit);
}
