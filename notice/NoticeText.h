// The text logic of a notice, apart from any game memory: placeholder substitution into a
// template, one placeholder after another, and the one forward read of the template that gives
// the same text without a working copy wherever it can.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "ByteString.h"

// Replaces every occurrence of pattern in text. The scan resumes just behind each inserted
// replacement, so inserted text is never searched again by the same call. Pattern and
// replacement may lie in the text itself. False, with the text unchanged, when memory runs out.
[[nodiscard]] bool ReplaceAll(ByteString& text, std::string_view pattern,
                              std::string_view replacement);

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
inline constexpr std::size_t PlaceholderCount = std::size(Placeholders);

// What a notice says of the item and its quest, already with their fallbacks applied.
struct NoticeValues {
    std::string_view itemName;
    std::string_view itemFormId;
    std::string_view questName;
    std::string_view questFormId;
    std::string_view questEditorId;
};

// The text of the six placeholder passes over the template, in the order of Placeholders ("{br}"
// becomes a line feed, the others the values; text that an earlier pass inserts is searched by
// the later ones), written into out: its first limit bytes, or all of a shorter one, and nothing
// behind them. Returns the number of bytes written; nothing, with out left alone, when memory for
// the working texts ran out.
std::optional<std::size_t> ExpandInSixPasses(std::string_view templateText,
                                             const NoticeValues& values, char* out,
                                             std::size_t limit);

// The same text, from one forward read of the template that copies the text between placeholders
// and puts each placeholder's value in its place, straight into out. Where that read meets what
// could make the six passes give another text (a value that holds a "{", or a "{" of the template
// that starts no placeholder but could become one with the value inserted behind it), the six
// passes run instead. They alone need memory: without it nothing is returned, and out may hold
// some of the text.
std::optional<std::size_t> ExpandTemplate(std::string_view templateText, const NoticeValues& values,
                                          char* out, std::size_t limit);
