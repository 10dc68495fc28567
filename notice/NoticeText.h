// The text logic of a notice, apart from any game memory: placeholder substitution into a
// template, one placeholder after another.
#pragma once

#include <string>
#include <string_view>

// Replaces every occurrence of pattern in text. The scan resumes just behind each inserted
// replacement, so inserted text is never searched again by the same call.
void ReplaceAll(std::string& text, std::string_view pattern, std::string_view replacement);

// The placeholders of a template, in the order in which their passes run.
inline constexpr std::string_view LineBreakPlaceholder = "{br}";
inline constexpr std::string_view ItemNamePlaceholder = "{item name}";
inline constexpr std::string_view ItemFormIdPlaceholder = "{item formid}";
inline constexpr std::string_view QuestNamePlaceholder = "{quest name}";
inline constexpr std::string_view QuestFormIdPlaceholder = "{quest formid}";
inline constexpr std::string_view QuestEditorIdPlaceholder = "{quest editorid}";
inline constexpr std::string_view Placeholders[] = {
    LineBreakPlaceholder, ItemNamePlaceholder,    ItemFormIdPlaceholder,
    QuestNamePlaceholder, QuestFormIdPlaceholder, QuestEditorIdPlaceholder};

// What a notice says of the item and its quest, already with their fallbacks applied.
struct NoticeValues {
    std::string_view itemName;
    std::string_view itemFormId;
    std::string_view questName;
    std::string_view questFormId;
    std::string_view questEditorId;
};

// Runs the six placeholder passes over the template, in the order of Placeholders: "{br}" becomes
// a line feed, the others the values. Text that an earlier pass inserts is searched by the later
// ones.
std::string ExpandTemplate(std::string_view templateText, const NoticeValues& values);
