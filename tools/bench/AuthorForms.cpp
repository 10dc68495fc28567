#include "AuthorForms.h"

#include "NoticeText.h"

namespace {

// The placeholder as a regular expression: its braces taken literally.
std::regex PatternOf(std::string_view placeholder) {
    std::string pattern;
    for (char c : placeholder) {
        if (c == '{' || c == '}') {
            pattern += '\\';
        }
        pattern += c;
    }
    return std::regex(pattern);
}

} // namespace

std::vector<RegexPass> BuildRegexPasses(const AuthorValues& values) {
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

// The placeholders as texts made once, so that no pass pays for making its pattern.
const std::string Br(LineBreakPlaceholder), ItemName(ItemNamePlaceholder),
    ItemFormId(ItemFormIdPlaceholder), QuestName(QuestNamePlaceholder),
    QuestFormId(QuestFormIdPlaceholder), QuestEditorId(QuestEditorIdPlaceholder);

} // namespace

std::string ExpandFromStart(std::string text, const AuthorValues& values) {
    ReplaceFromStart(text, Br, LineFeed);
    ReplaceFromStart(text, ItemName, values.itemName);
    ReplaceFromStart(text, ItemFormId, values.itemFormId);
    ReplaceFromStart(text, QuestName, values.questName);
    ReplaceFromStart(text, QuestFormId, values.questFormId);
    ReplaceFromStart(text, QuestEditorId, values.questEditorId);
    return text;
}
