// The conversions of the preview's CodePages.h for the native fuzz build, where Windows' own are
// not at hand: code page 1252 as Windows maps it (its five unassigned bytes to the control
// characters of the same number), without Windows' look-alikes, and UTF-8 with U+FFFD for every
// byte sequence that is no character.
#include "CodePages.h"

#include <cstdint>

namespace preview {
namespace {

// The characters of the bytes 0x80 to 0x9F; from 0xA0 on, a byte is the character of its value.
constexpr char16_t High1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr wchar_t Replacement = 0xFFFD;

void AppendUtf16(std::wstring& text, char32_t c) {
    if (c >= 0x10000) {
        text += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
        text += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        text += static_cast<wchar_t>(c);
    }
}

void AppendUtf8(std::string& bytes, char32_t c) {
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else if (c < 0x800) {
        bytes += static_cast<char>(0xC0 | c >> 6);
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes += static_cast<char>(0xE0 | c >> 12);
        bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | c >> 18);
        bytes += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The bounds of a sequence's second byte, which rule out overlong forms, surrogates and
// characters past U+10FFFF; its length 0 for a byte that starts none.
struct Lead {
    std::size_t length;
    unsigned char low, high;
};

Lead LeadOf(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        return {3, static_cast<unsigned char>(byte == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(byte == 0xED ? 0x9F : 0xBF)};
    }
    if (byte >= 0xF0 && byte <= 0xF4) {
        return {4, static_cast<unsigned char>(byte == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(byte == 0xF4 ? 0x8F : 0xBF)};
    }
    return {0, 0, 0};
}

} // namespace

std::wstring FromCodePage(std::string_view bytes) {
    std::wstring text(bytes.size(), L'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = static_cast<wchar_t>(b >= 0x80 && b < 0xA0 ? High1252[b - 0x80] : b);
    }
    return text;
}

std::string ToCodePage(std::wstring_view text, bool* lost) {
    std::string bytes(text.size(), '\0');
    bool missing = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        int byte = c < 0x80 || (c >= 0xA0 && c <= 0xFF) ? static_cast<int>(c) : -1;
        for (int high = 0; high < 32 && byte < 0; ++high) {
            byte = High1252[high] == static_cast<char16_t>(c) && c <= 0xFFFF ? 0x80 + high : -1;
        }
        missing = missing || byte < 0;
        bytes[i] = static_cast<char>(byte < 0 ? '?' : byte);
    }
    if (lost) {
        *lost = missing;
    }
    return bytes;
}

std::string Utf8(std::wstring_view text) {
    std::string bytes;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<char32_t>(text[at]);
        const bool pair = c >= 0xD800 && c <= 0xDBFF && at + 1 < text.size() &&
                          text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF;
        if (pair) {
            AppendUtf8(bytes, 0x10000 + ((c - 0xD800) << 10) + (text[++at] - 0xDC00));
        } else {
            AppendUtf8(bytes, c >= 0xD800 && c <= 0xDFFF ? Replacement : c);
        }
    }
    return bytes;
}

std::wstring FromUtf8(std::string_view bytes) {
    std::wstring text;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x80) {
            text += static_cast<wchar_t>(byte);
            ++at;
            continue;
        }
        // A sequence cut short gives one U+FFFD for the bytes it has; a byte that starts none,
        // one of its own.
        const Lead lead = LeadOf(byte);
        char32_t c = byte & (0x7F >> lead.length);
        std::size_t taken = 1;
        for (; lead.length && taken < lead.length && at + taken < bytes.size(); ++taken) {
            const auto next = static_cast<unsigned char>(bytes[at + taken]);
            const unsigned char low = taken == 1 ? lead.low : 0x80;
            const unsigned char high = taken == 1 ? lead.high : 0xBF;
            if (next < low || next > high) {
                break;
            }
            c = c << 6 | (next & 0x3F);
        }
        if (lead.length && taken == lead.length) {
            AppendUtf16(text, c);
        } else {
            text += Replacement;
        }
        at += taken;
    }
    return text;
}

// The other code pages are not modelled: each byte beyond ASCII reads as U+FFFD there, so that
// the checks that hold their readings against each other have readings that differ.
std::string ShownInCodePage(std::string_view bytes, unsigned codePage) {
    if (codePage == 1252) {
        return Shown(bytes);
    }
    std::wstring text;
    for (const char byte : bytes) {
        text += static_cast<unsigned char>(byte) < 0x80 ? static_cast<wchar_t>(byte) : Replacement;
    }
    return Utf8(text);
}

unsigned AnsiCodePage() {
    return 1252;
}

} // namespace preview
