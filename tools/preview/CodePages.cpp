// The conversions of CodePages.h, by Windows' own functions.
#include "CodePages.h"

#include <algorithm>

#include <windows.h>

namespace preview {
namespace {

std::wstring Decode(std::string_view bytes, UINT codePage) {
    if (bytes.empty()) {
        return {};
    }
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), length);
    return text;
}

// `defaulted` only for a code page that reports it: UTF-8 takes none.
std::string Encode(std::wstring_view text, UINT codePage, BOOL* defaulted) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), size, bytes.data(), length, nullptr, defaulted);
    return bytes;
}

} // namespace

std::wstring FromCodePage(std::string_view bytes) {
    return Decode(bytes, CP_ACP);
}

std::string ToCodePage(std::wstring_view text, bool* lost) {
    BOOL defaulted = FALSE;
    std::string bytes;
    if (std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x80; })) {
        bytes.assign(text.begin(), text.end()); // ASCII is the same in every code page
    } else {
        bytes = Encode(text, CP_ACP, &defaulted);
        // Look-alikes ("best fit") count as lost too: what comes back differs from what was read.
        defaulted = defaulted || FromCodePage(bytes) != text;
    }
    if (lost) {
        *lost = defaulted;
    }
    return bytes;
}

std::string Utf8(std::wstring_view text) {
    return Encode(text, CP_UTF8, nullptr);
}

std::wstring FromUtf8(std::string_view bytes) {
    return Decode(bytes, CP_UTF8);
}

std::string ShownInCodePage(std::string_view bytes, unsigned codePage) {
    return Utf8(Decode(bytes, codePage));
}

unsigned AnsiCodePage() {
    return GetACP();
}

} // namespace preview
