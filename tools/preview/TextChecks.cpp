// The checks of TextChecks.h.
#include "TextChecks.h"

#include <algorithm>
#include <string_view>

#include "CodePages.h"
#include "EncodingChecks.h"
#include "GameLanguages.h"
#include "NoticeText.h"
#include "PoolChecks.h"
#include "ProfileReader.h"
#include "Spelling.h"

namespace preview {
namespace {

// The placeholder that an unclosed brace starts to spell, if any: the longest one whose name the
// text after the brace begins with, in any case and spacing.
std::string_view Unclosed(std::string_view rest) {
    std::string_view intended;
    for (const std::string_view placeholder : Placeholders) {
        const std::string name = Squeezed(placeholder.substr(1, placeholder.size() - 2));
        if (Squeezed(rest).compare(0, name.size(), name) == 0 &&
            placeholder.size() > intended.size()) {
            intended = placeholder;
        }
    }
    return intended;
}

void CheckUnclosed(const IniKey& key, const std::string& label, std::string_view rest,
                   Warnings& warnings) {
    const std::string_view intended = Unclosed(rest);
    if (intended.empty()) {
        return;
    }
    // As much of the text as spells the placeholder.
    const std::size_t spelt = Squeezed(intended).size() - 2;
    std::size_t length = 0;
    while (Squeezed(rest.substr(0, length)).size() < spelt) {
        ++length;
    }
    warnings.Add(key.line, "{" + std::string(rest.substr(0, length)) + " in " + label +
                               " has no closing }: it is shown as written; write " +
                               std::string(intended));
}

// A group in braces: a placeholder, one misspelt, one nearly right, or none.
void CheckGroup(const IniKey& key, const std::string& label, bool expands, const std::string& group,
                Warnings& warnings) {
    std::string_view intended, near;
    bool exact = false;
    for (const std::string_view placeholder : Placeholders) {
        if (group == placeholder) {
            exact = true;
            intended = placeholder;
        } else if (Squeezed(group) == Squeezed(placeholder)) {
            intended = placeholder;
        } else if (Near(Squeezed(group), Squeezed(placeholder))) {
            near = placeholder;
        }
    }
    if (!expands && !intended.empty()) {
        warnings.Add(key.line, group + " in " + label +
                                   " is shown as written: placeholders are replaced only in " +
                                   TemplateKey + " and in " + PoolName());
    } else if (expands && !intended.empty() && !exact) {
        warnings.Add(key.line, group + " in " + label +
                                   " is shown as written: placeholders must match exactly, write " +
                                   std::string(intended));
    } else if (expands && intended.empty()) {
        warnings.Add(key.line,
                     group + " in " + label + " is no placeholder and is shown as written" +
                         (near.empty() ? "" : " (did you mean " + std::string(near) + "?)"));
    }
}

// A value longer than the plugin's buffer is cut; one of LongValueWrap characters or more comes
// back from Windows' reader with its length taken modulo LongValueWrap, which may leave nothing.
void CheckLength(const IniKey& key, const std::string& label, std::size_t bytes,
                 Warnings& warnings) {
    const std::string kept = std::to_string(std::min(bytes, MaxSettingLength));
    if (key.written >= LongValueWrap) {
        warnings.Add(key.line,
                     label + " is " + std::to_string(key.written) +
                         " characters long: Windows counts a value's length in 16 bits, so it "
                         "hands back only " +
                         std::to_string(key.value.size()) + " of them" +
                         (bytes == 0 ? ", and the player sees an empty text"
                          : bytes > MaxSettingLength
                              ? ", of which the plugin keeps the first " + kept
                              : ""));
    } else if (bytes > MaxSettingLength) {
        warnings.Add(key.line, label + " is " + std::to_string(bytes) +
                                   " bytes long: the plugin keeps only its first " + kept);
    }
}

} // namespace

void CheckText(const IniKey& key, const std::string& label, bool expands, Warnings& warnings) {
    bool lost = false;
    const std::string value = ToCodePage(Unquoted(key.value), &lost);
    for (std::size_t open = value.find('{'); open != std::string::npos;
         open = value.find('{', open + 1)) {
        const std::size_t close = value.find_first_of("{}", open + 1);
        if (close == std::string::npos || value[close] != '}') {
            CheckUnclosed(key, label, std::string_view(value).substr(open + 1, close - open - 1),
                          warnings);
        } else {
            CheckGroup(key, label, expands, value.substr(open, close - open + 1), warnings);
        }
    }
    // A ; behind a blank, or at the start of the value (the blanks after the = are dropped), is
    // most likely meant to start a comment; one right behind a word is punctuation.
    if (value.rfind(';', 0) == 0 || value.find(" ;") != std::string::npos ||
        value.find("\t;") != std::string::npos) {
        warnings.Add(key.line, "the ; in " + label +
                                   " starts no comment: everything after the = is part of the "
                                   "text");
    }
    CheckLength(key, label, value.size(), warnings);
    CheckTextEncoding(key, label, value, lost, warnings);
    NoteOtherLanguages(key, label, value, warnings);
}

void CheckEmptyText(const IniKey& key, const std::string& label, const std::string& read,
                    Warnings& warnings) {
    // A long value that Windows wraps to nothing has said so already.
    if (read.empty() && key.written < LongValueWrap) {
        warnings.Add(key.line, label + " is empty: the player sees an empty text; remove the line "
                                       "for the built-in one");
    }
}

} // namespace preview
