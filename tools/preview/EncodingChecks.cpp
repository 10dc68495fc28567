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

// The character at `at`: one UTF-16 unit, or the two of a surrogate pair.
std::wstring_view CharacterAt(std::wstring_view text, std::size_t at) {
    const bool pair = at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF;
    return text.substr(at, pair ? 2 : 1);
}

// "U+0416".
std::string CodePoint(std::wstring_view character) {
    const char32_t c = character.size() == 2
                           ? 0x10000 + ((character[0] - 0xD800) << 10) + (character[1] - 0xDC00)
                           : character[0];
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return code;
}

// The text in the code page, each character that it has no place for given by its code point,
// such as <U+069E>; `lost` tells whether there was one.
std::string InCodePage(std::wstring_view text, bool& lost) {
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const std::wstring_view character = CharacterAt(text, at);
        at += character.size();
        bool gone = false;
        const std::string bytes = ToCodePage(character, &gone);
        shown += gone ? "<" + CodePoint(character) + ">" : bytes;
        lost = lost || gone;
    }
    return shown;
}

// A text whose bytes of 0x80 and above form valid UTF-8, as the game shows it (`shown`) and read
// as UTF-8 (`utf8`). It surely is UTF-8 when the code page holds every character of that reading;
// when it does not, the bytes may as well be a right text of the code page.
struct Utf8Reading {
    std::string shown, utf8;
    bool sure = false;
};

std::optional<Utf8Reading> ReadAsUtf8(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && static_cast<unsigned char>(text[first]) < 0x80) {
        ++first;
    }
    const std::optional<std::wstring> utf8 = DecodeUtf8(text);
    // A code page that is UTF-8 itself shows the text as meant.
    if (first == text.size() || !utf8 || *utf8 == FromCodePage(text)) {
        return std::nullopt;
    }
    const Piece piece = Around(text, first);
    bool lost = false;
    const std::string meant = InCodePage(*DecodeUtf8(piece.text), lost);
    Utf8Reading reading{piece.WithCuts(std::string(piece.text)), piece.WithCuts(meant), false};
    InCodePage(*utf8, lost);
    reading.sure = !lost;
    return reading;
}

// The characters of the text that the code page has no place for, and what the plugin gets for
// each: "U+0416 as ?".
std::string LostCharacters(std::wstring_view text) {
    constexpr std::size_t Named = 8;
    std::vector<std::wstring_view> lost;
    std::size_t more = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::wstring_view character = CharacterAt(text, at);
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
        named +=
            (named.empty() ? "" : ", ") + CodePoint(character) + " as " + ToCodePage(character);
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
    if (const std::optional<Utf8Reading> utf8 = ReadAsUtf8(value); utf8 && utf8->sure) {
        warnings.Add(key.line, label +
                                   " holds UTF-8, which the game shows byte by byte in its "
                                   "code page: \"" +
                                   utf8->shown + "\" where \"" + utf8->utf8 + "\" was meant. " +
                                   SaveAsAnsi);
    } else if (utf8) {
        warnings.Add(key.line, label + " may be UTF-8: the game shows \"" + utf8->shown +
                                   "\"; as UTF-8 its bytes would read \"" + utf8->utf8 +
                                   "\", which " + CodePageName() +
                                   ", cannot show in full, so the game's reading may well be the "
                                   "one meant");
    }
    if (lost) {
        warnings.Add(key.line, label + " holds characters that " + CodePageName() +
                                   ", has no place for, so the plugin gets others for them: " +
                                   LostCharacters(Unquoted(key.value)));
    }
}

} // namespace preview
