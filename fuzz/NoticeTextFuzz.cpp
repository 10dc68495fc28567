// Feeds arbitrary templates and values to the placeholder passes and compares the result with a
// model written the obvious way: replace in place, resume behind the inserted text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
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

// The input is split at zero bytes: the template, then the five values, then a pattern.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            parts.emplace_back();
        } else {
            parts.back() += static_cast<char>(data[i]);
        }
    }
    parts.resize(7);
    const std::string& templateText = parts[0];

    const NoticeValues values{parts[1], parts[2], parts[3], parts[4], parts[5]};
    std::string model = templateText;
    const std::pair<const char*, const std::string*> passes[] = {
        {"{item name}", &parts[1]},  {"{item formid}", &parts[2]},
        {"{quest name}", &parts[3]}, {"{quest formid}", &parts[4]},
        {"{quest editorid}", &parts[5]},
    };
    model = ModelReplaceAll(model, "{br}", "\n");
    for (const auto& [pattern, replacement] : passes) {
        model = ModelReplaceAll(model, pattern, *replacement);
    }
    Check(ExpandTemplate(templateText, values) == model, "ExpandTemplate");

    if (!parts[6].empty()) {
        std::string text = templateText;
        ReplaceAll(text, parts[6], parts[1]);
        Check(text == ModelReplaceAll(templateText, parts[6], parts[1]), "ReplaceAll");
    }
    return 0;
}
