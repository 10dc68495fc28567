// ReplaceAll, the one placeholder pass: every occurrence replaced, the search resuming just
// behind each inserted text.
#include <gtest/gtest.h>

#include <string>

#include "NoticeText.h"

namespace {

struct ReplaceCase {
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* expected;
};

const ReplaceCase ReplaceCases[] = {
    {"a-b-a", "a", "xyz", "xyz-b-xyz"},
    {"abc", "zz", "Q", "abc"},
    {"", "{br}", "\n", ""},
    {"{br}", "{br}", "\n", "\n"},
    {"{br}{br}", "{br}", "", ""},
    {"end{br}", "{br}", "\n", "end\n"},
    // A shorter replacement moves the rest of the text up behind it.
    {"one{br}two", "{br}", "\n", "one\ntwo"},
    // The inserted text is not searched again.
    {"aaa", "a", "aa", "aaaaaa"},
    {"{item name}", "{item name}", "<{item name}>", "<{item name}>"},
    // Occurrences do not overlap: the search goes on behind the one replaced.
    {"aaa", "aa", "X", "Xa"},
    // Removing an occurrence does not join what stood before it with what follows.
    {"aabb", "ab", "", "ab"},
    {"{{br}br}", "{br}", "\n", "{\nbr}"},
};

// Each case on a text that points at a literal, and on one with a block of its own, which a
// replacement no longer than the pattern changes in place.
class ReplaceAllTable : public testing::TestWithParam<std::tuple<ReplaceCase, bool>> {};

TEST_P(ReplaceAllTable, ReplacesEveryOccurrence) {
    const auto& [c, owned] = GetParam();
    ByteString text = c.text;
    if (owned) {
        ASSERT_TRUE(text.Assign(c.text));
        ASSERT_NE(text.OwnBytes(), nullptr);
    }
    ASSERT_TRUE(ReplaceAll(text, c.pattern, c.replacement));
    EXPECT_EQ(text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceAllTable,
                         testing::Combine(testing::ValuesIn(ReplaceCases), testing::Bool()),
                         [](const testing::TestParamInfo<ReplaceAllTable::ParamType>& info) {
                             return std::string(std::get<1>(info.param) ? "Owned" : "Literal") +
                                    std::to_string(info.index / 2);
                         });

// Pattern and replacement may be views into the very text being changed.
TEST(ReplaceAll, PatternAndReplacementMayLieInTheTextItself) {
    ByteString text;
    ASSERT_TRUE(text.Assign("ab-ab-ab"));
    const std::string_view view = text;
    ASSERT_TRUE(ReplaceAll(text, view.substr(0, 2), view));
    EXPECT_EQ(text, "ab-ab-ab-ab-ab-ab-ab-ab-ab");
}

TEST(ReplaceAll, ReplacesAcrossALongText) {
    std::string original;
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        original += "x{quest name}";
        expected += "xQuest";
    }
    ByteString text;
    ASSERT_TRUE(text.Assign(original));
    ASSERT_TRUE(ReplaceAll(text, "{quest name}", "Quest"));
    EXPECT_EQ(text, expected);
}

} // namespace
