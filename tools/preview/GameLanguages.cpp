// The note of GameLanguages.h.
#include "GameLanguages.h"

#include <vector>

#include "CodePages.h"

namespace preview {
namespace {

// Reads a value in each code page of the table and compares the result with how the preview shows
// it. Pages that agree are only listed; the others are grouped by what they make of the bytes, so
// a reading that two pages share is quoted once. A single warning then names both sides, and none
// is added when every page agrees.
struct GameCodePage {
    unsigned number;
    const char* languages;
};

constexpr GameCodePage GameCodePages[] = {
    {1250, "Polish, Czech"},
    {1251, "Russian"},
    {1252, "English, French, German, Italian, Spanish"},
    {932, "Japanese"},
};

std::string Named(const GameCodePage& page) {
    return std::to_string(page.number) + " (" + page.languages + ")";
}

// "1250 (Polish, Czech)", "1250 (...) and 1252 (...)".
std::string Listed(const std::vector<const GameCodePage*>& pages) {
    std::string list;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Three pages give "A, B and C"; the first entry is tested before the last, so a single
        // page gets no " and ".
        list += (i == 0 ? "" : i + 1 == pages.size() ? " and " : ", ") + Named(*pages[i]);
    }
    return list;
}

// The code pages that read the text alike, in their order.
struct Reading {
    std::string shown; // in UTF-8
    std::vector<const GameCodePage*> pages;
};

} // namespace

void NoteOtherLanguages(const IniKey& key, const std::string& label, const std::string& value,
                        Warnings& warnings) {
    const std::string shown = Shown(value);
    std::vector<const GameCodePage*> asShown;
    std::vector<Reading> others;
    for (const GameCodePage& page : GameCodePages) {
        const std::string reading = ShownInCodePage(value, page.number);
        if (reading == shown) {
            asShown.push_back(&page);
            continue;
        }
        // Looked up afresh for each page, since push_back below may move the entries that an
        // earlier pointer led to.
        Reading* same = nullptr;
        for (Reading& other : others) {
            same = other.shown == reading ? &other : same;
        }
        if (same) {
            same->pages.push_back(&page);
        } else {
            others.push_back({reading, {&page}});
        }
    }
    if (others.empty()) {
        return;
    }
    // The preview's own reading may match no page of the table, and then there is no list to name.
    const std::string where = asShown.empty() ? " reads as shown in none of the game's code pages"
                                              : " reads as shown only in code page" +
                                                    std::string(asShown.size() > 1 ? "s " : " ") +
                                                    Listed(asShown);
    // Only the first group carries the full words: in code pages A and B see "x", in C "y".
    std::string seen;
    for (std::size_t i = 0; i < others.size(); ++i) {
        seen += std::string(i == 0 ? "" : ", ") + (i == 0 ? "in code page" : "in") +
                (i == 0 && others[i].pages.size() > 1 ? "s " : " ") + Listed(others[i].pages) +
                (i == 0 ? " see \"" : " \"") + others[i].shown + "\"";
    }
    warnings.Add(key.line, label + where + ": the game's players ", Kind::Seen, seen);
}

} // namespace preview
