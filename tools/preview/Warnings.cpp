// The warning store of Warnings.h.
#include "Warnings.h"

#include <algorithm>
#include <iterator>

#include "CodePages.h"

namespace preview {
namespace {

// The warnings that a count of those left out of a kind names them by, in the order of Kind.
constexpr const char* KindNames[] = {
    nullptr,
    "unknown keys",
    "unknown sections",
    "keys given again",
    "sections given again",
    "lines starting with #",
    "lines that are neither a section, a key nor a comment",
    "keys outside any section",
    "keys of [Random Messages] that the plugin never reads",
    "pool keys in [Main]",
};
static_assert(std::size(KindNames) == Kinds);

} // namespace

void Warnings::Add(int line, std::string text, Kind kind, std::string shown) {
    if (!Full(kind)) {
        kept.push_back({line, std::move(text), std::move(shown)});
    }
    Count(kind);
}

bool Warnings::Full(Kind kind) const {
    return kind != Kind::Seen && counts[static_cast<std::size_t>(kind)] >= MaxWarnings;
}

void Warnings::Count(Kind kind) {
    ++counts[static_cast<std::size_t>(kind)];
}

std::vector<std::string> WarningTexts(Warnings& warnings) {
    std::stable_sort(warnings.kept.begin(), warnings.kept.end(),
                     [](const Warning& a, const Warning& b) { return a.line < b.line; });
    std::vector<std::string> texts;
    for (const Warning& warning : warnings.kept) {
        texts.push_back(Shown(warning.line
                                  ? "line " + std::to_string(warning.line) + ": " + warning.text
                                  : warning.text) +
                        warning.shown);
    }
    for (std::size_t kind = 1; kind < Kinds; ++kind) {
        if (warnings.counts[kind] > MaxWarnings) {
            texts.push_back("... and " + std::to_string(warnings.counts[kind] - MaxWarnings) +
                            " more warnings about " + KindNames[kind]);
        }
    }
    return texts;
}

} // namespace preview
