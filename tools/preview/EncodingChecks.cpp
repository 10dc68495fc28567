// The checks of EncodingChecks.h: UTF-8 where the code page was meant, characters lost to the
// code page, the byte-order marks.
#include "EncodingChecks.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "CodePages.h"
#include "ProfileReader.h"
#include "Spelling.h"

namespace preview {
namespace {

// The fix for a settings file in another encoding than the game's code page.
constexpr const char* SaveAsAnsi =
    "Save the file as ANSI (in Notepad: Save as, Encoding \"ANSI\"), in the code page of the "
    "game's language";

bool IsContinuation(unsigned char byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

// The length of the UTF-8 sequence at `at` and its character, or nullopt where none starts: a
// stray continuation byte, an overlong form, a surrogate, a character past U+10FFFF, a cut end.
std::optional<std::pair<std::size_t, char32_t>> Utf8Character(std::string_view bytes,
                                                              std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length = 1;
    char32_t c = lead;
    unsigned char low = 0x80, high = 0xBF; // the bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    } else if (lead >= 0x80) {
        return std::nullopt;
    }
    if (at + length > bytes.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[at + i]);
        if (!IsContinuation(byte) || (i == 1 && (byte < low || byte > high))) {
            return std::nullopt;
        }
        c = c << 6 | (byte & 0x3F);
    }
    return std::pair{length, c};
}

// The characters of valid UTF-8, in UTF-16; nullopt for bytes that are no UTF-8.
std::optional<std::wstring> DecodeUtf8(std::string_view bytes) {
    std::wstring text;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto character = Utf8Character(bytes, at);
        if (!character) {
            return std::nullopt;
        }
        const char32_t c = character->second;
        if (c >= 0x10000) {
            text += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            text += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            text += static_cast<wchar_t>(c);
        }
        at += character->first;
    }
    return text;
}

// At most about 60 bytes of a long text, around its first byte beyond ASCII, cut between two
// characters.
struct Piece {
    std::string_view text;
    bool cutBefore = false, cutAfter = false;

    // The piece with "..." where it was cut.
    std::string WithCuts(const std::string& text) const {
        return (cutBefore ? "..." : "") + text + (cutAfter ? "..." : "");
    }
};

Piece Around(std::string_view text, std::size_t first) {
    constexpr std::size_t Longest = 60, Before = 20;
    if (text.size() <= Longest) {
        return {text};
    }
    std::size_t start = first > Before ? first - Before : 0;
    while (start < first && IsContinuation(static_cast<unsigned char>(text[start]))) {
        ++start;
    }
    std::size_t end = std::min(text.size(), start + Longest);
    while (end < text.size() && IsContinuation(static_cast<unsigned char>(text[end]))) {
        ++end;
    }
    return {text.substr(start, end - start), start > 0, end < text.size()};
}

// When the text holds bytes of 0x80 and above that form valid UTF-8: what the game shows of it
// and what was meant. Empty otherwise.
std::string MisreadUtf8(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && static_cast<unsigned char>(text[first]) < 0x80) {
        ++first;
    }
    if (first == text.size() || !DecodeUtf8(text)) {
        return {};
    }
    const Piece piece = Around(text, first);
    bool lost = false;
    const std::string meant = ToCodePage(*DecodeUtf8(piece.text), &lost);
    return "\"" + piece.WithCuts(std::string(piece.text)) + "\" where \"" + piece.WithCuts(meant) +
           "\" was meant" +
           (lost ? " (" + CodePageName() + ", has no place for the characters shown as ?)" : "");
}

// The characters of the text that the code page has no place for, and what the plugin gets for
// each: "U+0416 as ?".
std::string LostCharacters(std::wstring_view text) {
    constexpr std::size_t Named = 8;
    std::vector<std::wstring_view> lost;
    std::size_t more = 0;
    for (std::size_t at = 0; at < text.size();) {
        const bool pair = at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF;
        const std::wstring_view character = text.substr(at, pair ? 2 : 1);
        at += character.size();
        bool gone = false;
        ToCodePage(character, &gone);
        if (!gone || std::find(lost.begin(), lost.end(), character) != lost.end()) {
            continue;
        }
        if (lost.size() < Named) {
            lost.push_back(character);
        } else {
            ++more;
        }
    }
    std::string named;
    for (const std::wstring_view character : lost) {
        const char32_t c = character.size() == 2
                               ? 0x10000 + ((character[0] - 0xD800) << 10) + (character[1] - 0xDC00)
                               : character[0];
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        named += (named.empty() ? "" : ", ") + std::string(code) + " as " + ToCodePage(character);
    }
    return more ? named + " and " + std::to_string(more) + " more" : named;
}

} // namespace

std::optional<std::string> UnreadableEncoding(const IniFile& file) {
    if (file.encoding == Encoding::Utf16Be) {
        return std::string("the file is saved as UTF-16 big-endian (Notepad's \"UTF-16 BE\" or "
                           "\"Unicode big endian\"), which Windows does not understand: the game "
                           "reads none of its keys and uses the built-in values. ") +
               SaveAsAnsi;
    }
    if (file.utf16WithoutMark) {
        return std::string("the file is saved as UTF-16 without a byte-order mark: Windows reads "
                           "it byte by byte, every second byte is a NUL to it, and the game reads "
                           "none of its keys. ") +
               SaveAsAnsi;
    }
    return std::nullopt;
}

MarkOnLine1 ReadMarkOnLine1(const IniFile& file) {
    const std::vector<IniKey>& outside = file.sections[0].keys;
    MarkOnLine1 mark;
    mark.present = file.encoding == Encoding::Utf8WithMark;
    if (mark.present && !outside.empty() && outside[0].line == 1 && outside[0].name.size() > 3) {
        mark.line1 = TrimSpaces(ToCodePage(outside[0].name.substr(3)));
    }
    mark.hidesSection = !mark.line1.empty() && mark.line1[0] == '[';
    mark.hidesNothing = mark.present && (mark.line1.empty() || mark.line1[0] == ';');
    return mark;
}

void WarnOfMark(const MarkOnLine1& mark, Warnings& warnings) {
    const std::string what = mark.hidesSection
                                 ? "part of this line: to the game " + mark.line1 +
                                       " is no section header, so it never reads the keys below it"
                                 : "three characters in front of this line, and the file is UTF-8, "
                                   "whose letters beyond ASCII the game shows wrong";
    warnings.Add(1, "the file starts with a UTF-8 byte-order mark, which the game reads as " +
                        what + ". " + SaveAsAnsi);
}

void CheckTextEncoding(const IniKey& key, const std::string& label, const std::string& value,
                       bool lost, Warnings& warnings) {
    if (const std::string misread = MisreadUtf8(value); !misread.empty()) {
        warnings.Add(key.line, label +
                                   " holds UTF-8, which the game shows byte by byte in its "
                                   "code page: " +
                                   misread + ". " + SaveAsAnsi);
    }
    if (lost) {
        warnings.Add(key.line, label + " holds characters that " + CodePageName() +
                                   ", has no place for, so the plugin gets others for them: " +
                                   LostCharacters(Unquoted(key.value)));
    }
}

} // namespace preview
