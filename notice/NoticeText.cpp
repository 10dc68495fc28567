#include "NoticeText.h"

#include <utility>

namespace {

// Writes text, with every occurrence of pattern replaced, into out, in one forward pass into a
// buffer sized once. Returns false, and leaves out alone, when there is no occurrence.
bool ReplaceAllInto(std::string_view text, std::string_view pattern, std::string_view replacement,
                    std::string& out) {
    if (pattern.empty()) {
        return false;
    }
    std::size_t occurrences = 0;
    for (std::size_t at = text.find(pattern); at != std::string_view::npos;
         at = text.find(pattern, at + pattern.size())) {
        ++occurrences;
    }
    if (occurrences == 0) {
        return false;
    }

    out.clear();
    out.reserve(text.size() - occurrences * pattern.size() + occurrences * replacement.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(pattern); at != std::string_view::npos;
         at = text.find(pattern, from)) {
        out.append(text, from, at - from);
        out.append(replacement);
        from = at + pattern.size();
    }
    out.append(text, from);
    return true;
}

} // namespace

void ReplaceAll(std::string& text, std::string_view pattern, std::string_view replacement) {
    std::string replaced;
    if (ReplaceAllInto(text, pattern, replacement, replaced)) {
        text.swap(replaced);
    }
}

std::string ExpandTemplate(std::string_view templateText, const NoticeValues& values) {
    const std::pair<std::string_view, std::string_view> passes[] = {
        {LineBreakPlaceholder, "\n"},
        {ItemNamePlaceholder, values.itemName},
        {ItemFormIdPlaceholder, values.itemFormId},
        {QuestNamePlaceholder, values.questName},
        {QuestFormIdPlaceholder, values.questFormId},
        {QuestEditorIdPlaceholder, values.questEditorId},
    };

    // Two buffers take turns as source and result, so the passes share two allocations; a pass
    // allocates again only when its result outgrows the buffer it writes into. The built-in
    // template costs two.
    std::string buffers[2];
    int current = -1; // none yet: the text is still the template itself
    std::string_view text = templateText;
    for (const auto& [placeholder, replacement] : passes) {
        const int next = current == 0 ? 1 : 0;
        if (ReplaceAllInto(text, placeholder, replacement, buffers[next])) {
            current = next;
            text = buffers[current];
        }
    }
    if (current < 0) {
        return std::string(templateText);
    }
    return std::move(buffers[current]);
}
