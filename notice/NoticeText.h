// The text logic of a notice, apart from any game memory: placeholder substitution into a
// template, one placeholder after another.
#pragma once

#include <string>
#include <string_view>

// Replaces every occurrence of pattern in text. The scan resumes just behind each inserted
// replacement, so inserted text is never searched again by the same call.
void ReplaceAll(std::string& text, std::string_view pattern, std::string_view replacement);

// What a notice says of the item and its quest, already with their fallbacks applied.
struct NoticeValues {
    std::string_view itemName;
    std::string_view itemFormId;
    std::string_view questName;
    std::string_view questFormId;
    std::string_view questEditorId;
};

// Runs the six placeholder passes over the template, in their fixed order: "{br}", "{item name}",
// "{item formid}", "{quest name}", "{quest formid}", "{quest editorid}". Text that an earlier pass
// inserts is searched by the later ones.
std::string ExpandTemplate(std::string_view templateText, const NoticeValues& values);
