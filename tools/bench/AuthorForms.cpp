#include "AuthorForms.h"

std::vector<RegexPass> BuildRegexPasses(const AuthorValues& values) {
    std::vector<RegexPass> passes;
    passes.push_back({std::regex(R"(\{br\})"), "\n"});
    passes.push_back({std::regex(R"(\{item name\})"), values.itemName});
    passes.push_back({std::regex(R"(\{item formid\})"), values.itemFormId});
    passes.push_back({std::regex(R"(\{quest name\})"), values.questName});
    passes.push_back({std::regex(R"(\{quest formid\})"), values.questFormId});
    passes.push_back({std::regex(R"(\{quest editorid\})"), values.questEditorId});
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
const std::string Br = "{br}", LineFeed = "\n", ItemName = "{item name}",
                  ItemFormId = "{item formid}", QuestName = "{quest name}",
                  QuestFormId = "{quest formid}", QuestEditorId = "{quest editorid}";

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
