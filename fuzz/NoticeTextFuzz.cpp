// Feeds arbitrary templates and values to the placeholder expansion and compares the result with
// a model written the obvious way: six passes that replace in place and resume behind the
// inserted text. Both ways of the plugin are compared, the one forward read with its fall-back
// to the six passes, and the six passes alone: whole, cut to the notice's 599 bytes, and cut
// where the input says. The template and each value lie in a heap block of their exact size, so
// that a read of even one byte past the end of one is a read past its block, which
// AddressSanitizer reports.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sanitizer/allocator_interface.h>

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

ByteString Copy(std::string_view text) {
    ByteString copy;
    Check(copy.Assign(text), "memory for a copy");
    return copy;
}

// A text in a heap block of its exact size, with no zero or anything else behind it.
struct ExactBlock {
    std::unique_ptr<char[]> bytes;
    std::size_t size;

    explicit ExactBlock(std::string_view text)
        : bytes(std::make_unique<char[]>(text.size())), size(text.size()) {
        if (size > 0) {
            std::memcpy(bytes.get(), text.data(), size);
        }
    }
    std::string_view View() const { return {bytes.get(), size}; }
};

// What the notice buffer holds of a text.
constexpr std::size_t NoticeLimit = 599;

// The heap blocks that the process takes, counted by the sanitizer's allocator, and how many of
// them the last expansion took.
std::size_t Allocations = 0, ExpansionAllocations = 0;
void CountAllocation(const volatile void*, std::size_t) {
    ++Allocations;
}
void IgnoreFree(const volatile void*) {}

using Expansion = std::optional<std::size_t> (*)(std::string_view, const NoticeValues&, char*,
                                                 std::size_t);

// The text that an expansion writes into room for limit bytes, with a guard behind them that must
// stay as it is.
std::string Expanded(Expansion expand, std::string_view templateText, const NoticeValues& values,
                     std::size_t limit) {
    std::vector<char> out(limit + 1, '\x7F');
    const std::size_t before = Allocations;
    const std::optional<std::size_t> written = expand(templateText, values, out.data(), limit);
    ExpansionAllocations = Allocations - before;
    Check(written.has_value() && *written <= limit, "an expansion's count of bytes");
    Check(out[limit] == '\x7F', "an expansion wrote beyond its limit");
    return std::string(out.data(), *written);
}

// How many inputs ExpandTemplate expanded without taking memory (in its one read), reported when
// the run ends, so that a run shows it tried both ways.
std::size_t Inputs = 0, WithoutMemory = 0;
struct Report {
    ~Report() {
        std::fprintf(stderr,
                     "notice_text_fuzz: %zu inputs, %zu of them expanded without memory of their "
                     "own\n",
                     Inputs, WithoutMemory);
    }
} AtExit;

// The one forward read with its fall-back, and the six passes alone.
struct Way {
    Expansion expand;
    const char* name;
};
const Way Ways[] = {{ExpandTemplate, "ExpandTemplate"}, {ExpandInSixPasses, "ExpandInSixPasses"}};

void CompareWithModel(std::string_view templateText, const NoticeValues& values,
                      const std::string& model, std::size_t cut) {
    Check(Expanded(ExpandTemplate, templateText, values, model.size() + 1) == model,
          "ExpandTemplate, with room to spare");
    ++Inputs;
    WithoutMemory += ExpansionAllocations == 0;
    for (const Way& way : Ways) {
        for (const std::size_t limit : {model.size(), NoticeLimit, cut}) {
            Check(Expanded(way.expand, templateText, values, limit) == model.substr(0, limit),
                  way.name);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree);
    return 0;
}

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

    const ExactBlock inTemplate(templateText), item(parts[1]), itemFormId(parts[2]),
        quest(parts[3]), questFormId(parts[4]), editorId(parts[5]);
    const NoticeValues values{item.View(), itemFormId.View(), quest.View(), questFormId.View(),
                              editorId.View()};
    std::string model = templateText;
    const std::pair<const char*, const std::string*> passes[] = {
        {"{item name}", &parts[1]},    {"{item formid}", &parts[2]},    {"{quest name}", &parts[3]},
        {"{quest formid}", &parts[4]}, {"{quest editorid}", &parts[5]},
    };
    model = ModelReplaceAll(model, "{br}", "\n");
    for (const auto& [pattern, replacement] : passes) {
        model = ModelReplaceAll(model, pattern, *replacement);
    }
    // Cut at a place of the model that the input chooses.
    CompareWithModel(inTemplate.View(), values, model, size % (model.size() + 1));

    // The pattern is never empty: every caller passes one of the six placeholders.
    const std::string& pattern = parts[6];
    const std::string& replacement = parts[7];
    if (!pattern.empty()) {
        ByteString text = Copy(templateText);
        Check(ReplaceAll(text, pattern, replacement), "memory for ReplaceAll");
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
        ByteString text = Copy(templateText);
        const std::string_view view = text;
        Check(
            ReplaceAll(text, view.substr(from, patternLength), view.substr(patternLength % length)),
            "memory for ReplaceAll");
        Check(text == expected, "ReplaceAll with views into the text");
    }
    return 0;
}
