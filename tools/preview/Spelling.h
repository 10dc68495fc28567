// How the checks compare the words of a settings file with the names they know: blanks trimmed,
// in lower case, and squeezed (without case, blanks, underscores and hyphens) for a near miss,
// for which they suggest the name that was meant. Words are bytes of the ANSI code page.
#pragma once

#include <string>
#include <string_view>

namespace preview {

// Without the spaces and tabs around it.
std::string TrimSpaces(std::string_view text);

// ASCII letters in lower case, as the reader compares names.
std::string LowerCase(std::string text);

// Lower case, without blanks, underscores and hyphens: how near a name is meant.
std::string Squeezed(std::string_view text);

// Within two edits of each other; names of very different lengths are not compared at all.
bool Near(const std::string& a, const std::string& b);

// " (did you mean X?)" for a name close to one of the known ones, X written between before and
// after; empty for none.
template <typename Names>
std::string Suggestion(const std::string& name, const Names& known, const char* before = "",
                       const char* after = "") {
    for (const std::string_view candidate : known) {
        if (Near(Squeezed(name), Squeezed(candidate))) {
            return std::string(" (did you mean ") + before + std::string(candidate) + after + "?)";
        }
    }
    return {};
}

} // namespace preview
