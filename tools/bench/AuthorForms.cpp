/*
 * Expands the placeholders of a notice template in four ways that can be timed against each other.
 * The regex form and the two find-and-replace forms make six passes over the whole text, each pass
 * working on the result of the one before. The regex passes are built beforehand and carry copies
 * of the values, so they must be built again when the values change. ExpandInOnePass instead walks
 * the template once and appends to the caller's string.
 */
#include "AuthorForms.h"

#include <cstring>
#include <utility>

#include "NoticeText.h"

namespace {

// The placeholder as a regular expression: its braces taken literally.
std::regex PatternOf(std::string_view placeholder) {
    std::string pattern;
    for (char c : placeholder) {
        // A bare brace can be read as a repeat count; "{br}" becomes "\{br\}".
        if (c == '{' || c == '}') {
            pattern += '\\';
        }
        pattern += c;
    }
    return std::regex(pattern);
}

} // namespace

std::vector<RegexPass> BuildRegexPasses(const AuthorValues& values) {
    // Paired with Placeholders by index below, so both must keep the same order.
    const std::string* texts[] = {&LineFeed,         &values.itemName,    &values.itemFormId,
                                  &values.questName, &values.questFormId, &values.questEditorId};
    std::vector<RegexPass> passes;
    for (std::size_t i = 0; i < PlaceholderCount; ++i) {
        passes.push_back({PatternOf(Placeholders[i]), *texts[i]});
    }
    return passes;
}

std::string ExpandWithRegex(std::string text, const std::vector<RegexPass>& passes) {
    for (const RegexPass& pass : passes) {
        text = std::regex_replace(text, pass.pattern, pass.value);
    }
    return text;
}

namespace {

void ReplaceFromStart(std::string& text, const std::string& from, const std::string& to) {
    std::size_t at;
    while ((at = text.find(from)) != std::string::npos) {
        text.replace(at, from.size(), to);
    }
}

void ReplaceResuming(std::string& text, const std::string& from, const std::string& to) {
    // Resumes behind the inserted text: a line feed put in at 3 makes the next search start at 4,
    // so a value that holds its own placeholder cannot loop.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The placeholders as texts made once, so that no pass pays for making its pattern.
const std::string Br(LineBreakPlaceholder), ItemName(ItemNamePlaceholder),
    ItemFormId(ItemFormIdPlaceholder), QuestName(QuestNamePlaceholder),
    QuestFormId(QuestFormIdPlaceholder), QuestEditorId(QuestEditorIdPlaceholder);

// The six passes, each made by replace.
template <typename Replace>
std::string InSixPasses(std::string text, const AuthorValues& values, Replace replace) {
    // The order shows in the result: an item name that holds the quest name's placeholder has it
    // expanded by the later pass, but not the other way round.
    replace(text, Br, LineFeed);
    replace(text, ItemName, values.itemName);
    replace(text, ItemFormId, values.itemFormId);
    replace(text, QuestName, values.questName);
    replace(text, QuestFormId, values.questFormId);
    replace(text, QuestEditorId, values.questEditorId);
    return text;
}

} // namespace

std::string ExpandFindAndResume(std::string text, const AuthorValues& values) {
    return InSixPasses(std::move(text), values, ReplaceResuming);
}

std::string ExpandFromStart(std::string text, const AuthorValues& values) {
    return InSixPasses(std::move(text), values, ReplaceFromStart);
}

void ExpandInOnePass(const std::string& text, const AuthorValues& values, std::string& out) {
    // Indexed by found, so the order must be that of Placeholders.
    const std::string* inserted[] = {&LineFeed,         &values.itemName,    &values.itemFormId,
                                     &values.questName, &values.questFormId, &values.questEditorId};
    out.clear();
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const auto* brace = static_cast<const char*>(std::memchr(at, '{', end - at));
        if (!brace) {
            out.append(at, end);
            break;
        }
        out.append(at, brace);
        const std::string_view rest(brace, end - brace);
        // PlaceholderCount stands for no match; the loop ends at the first placeholder that fits.
        std::size_t found = PlaceholderCount;
        for (std::size_t i = 0; i < PlaceholderCount && found == PlaceholderCount; ++i) {
            if (rest.starts_with(Placeholders[i])) {
                found = i;
            }
        }
        if (found == PlaceholderCount) {
            // Only the brace is copied and the search goes on right behind it, so "{{br}" gives a
            // brace and a line feed.
            out += '{';
            at = brace + 1;
        } else {
            out += *inserted[found];
            at = brace + Placeholders[found].size();
        }
    }
}
