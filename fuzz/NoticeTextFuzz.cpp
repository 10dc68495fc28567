// Feeds arbitrary templates and values to the placeholder passes and compares the result with a
// model written the obvious way: replace in place, resume behind the inserted text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "NoticeText.h"

namespace {

std::string ModelReplaceAll(std::string text, const std::string& pattern,
                            const std::string& replacement) {
    for (std::size_t at = text.find(pattern); at != std::string::npos;
         at = text.find(pattern, at + replacement.size())) {
        text.replace(at, pattern.size(), replacement);
    }
    return text;
}

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "mismatch: %s\n", what);
        std::abort();
    }
}

} // namespace

// The input is split at zero bytes: the template, the five values, then a pattern and a
// replacement for one ReplaceAll of their own over the template.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            parts.emplace_back();
        } else {
            parts.back() += static_cast<char>(data[i]);
        }
    }
    parts.resize(8);
    const std::string& templateText = parts[0];

    const NoticeValues values{parts[1], parts[2], parts[3], parts[4], parts[5]};
    std::string model = templateText;
    const std::pair<const char*, const std::string*> passes[] = {
        {"{item name}", &parts[1]},    {"{item formid}", &parts[2]},    {"{quest name}", &parts[3]},
        {"{quest formid}", &parts[4]}, {"{quest editorid}", &parts[5]},
    };
    model = ModelReplaceAll(model, "{br}", "\n");
    for (const auto& [pattern, replacement] : passes) {
        model = ModelReplaceAll(model, pattern, *replacement);
    }
    Check(ExpandTemplate(templateText, values) == model, "ExpandTemplate");

    // The pattern is never empty: every caller passes one of the six placeholders.
    const std::string& pattern = parts[6];
    const std::string& replacement = parts[7];
    if (!pattern.empty()) {
        std::string text = templateText;
        ReplaceAll(text, pattern, replacement);
        Check(text == ModelReplaceAll(templateText, pattern, replacement), "ReplaceAll");
    }

    // Pattern and replacement as views into the very text being changed, which ReplaceAll must
    // read before it changes the text: where they lie follows from the lengths above.
    if (!templateText.empty()) {
        const std::size_t length = templateText.size();
        const std::size_t from = pattern.size() % length;
        const std::size_t patternLength = 1 + replacement.size() % (length - from);
        const std::string expected =
            ModelReplaceAll(templateText, templateText.substr(from, patternLength),
                            templateText.substr(patternLength % length));
        std::string text = templateText;
        const std::string_view view = text;
        ReplaceAll(text, view.substr(from, patternLength), view.substr(patternLength % length));
        Check(text == expected, "ReplaceAll with views into the text");
    }
    return 0;
}
