// The expansion of a template into room of a given size, both ways the plugin has: the one read
// of the template with its hand-over to the six placeholder passes, and the six passes alone.
// Each case gives the text that the six passes make, as a player would read it, cut to the room.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "NoticeText.h"

namespace {

struct ExpansionCase {
    const char* name;
    const char* templateText;
    const char* itemName;
    const char* questName;
    const char* editorId;
    std::size_t room;
    const char* expected;
};

void PrintTo(const ExpansionCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr std::size_t Whole = 4096;

const ExpansionCase ExpansionCases[] = {
    {"CutInsideAValue", "[{item name}]", "Amulet", "Q", "MS11", 4, "[Amu"},
    {"NoRoom", "{item name}", "Amulet", "Q", "MS11", 0, ""},
    {"StrayBraceOfNoPlaceholder", "{x{item name}", "Ring", "Q", "MS11", Whole, "{xRing"},
    // A line feed finishes no placeholder.
    {"StrayBraceBeforeALineBreak", "{quest {br}name}", "Ring", "Q", "MS11", Whole,
     "{quest \nname}"},
    {"ValueWithBracesOfNoPlaceholder", "<{item name}>", "{not one}", "Q", "MS11", Whole,
     "<{not one}>"},
    // The item's name finishes "{quest" into "{quest name}", whose value finishes the "{quest"
    // in front into "{quest editorid}": what the passes make reaches back before the "{" that
    // began it.
    {"PlaceholdersMadeByValuesReachBack", "{quest{{item name}", "quest name}", " editorid}", "X",
     Whole, "X"},
    {"PlaceholdersMadeByValuesReachBackCut", "{quest{{item name}", "quest name}", " editorid}", "X",
     1, "X"},
    // The room is full behind the first placeholder: the "{quest" behind it, which the passes
    // finish, lies beyond what is written.
    {"RoomFullBeforeAPlaceholderMadeLater", "{item name}{quest{item name}", " name}", "Q", "MS11",
     6, " name}"},
    {"RoomFullBeforeAPlaceholderMadeLaterWhole", "{item name}{quest{item name}", " name}", "Q",
     "MS11", Whole, " name}Q"},
};

using Expansion = std::optional<std::size_t> (*)(std::string_view, const NoticeValues&, char*,
                                                 std::size_t);

// The text an expansion writes, with a guard behind the room that must stay as it is.
std::string Expanded(Expansion expand, const ExpansionCase& c) {
    const NoticeValues values{c.itemName, "0001A2B3", c.questName, "000D9E3A", c.editorId};
    std::vector<char> out(c.room + 1, '\x7F');
    const std::optional<std::size_t> written = expand(c.templateText, values, out.data(), c.room);
    EXPECT_TRUE(written.has_value());
    EXPECT_EQ(out[c.room], '\x7F') << "written beyond the room";
    return written ? std::string(out.data(), *written) : "";
}

class ExpansionTable : public testing::TestWithParam<ExpansionCase> {};

TEST_P(ExpansionTable, OneReadGivesTheTextOfTheSixPasses) {
    EXPECT_EQ(Expanded(ExpandTemplate, GetParam()), GetParam().expected);
}

TEST_P(ExpansionTable, SixPassesAloneGiveTheirText) {
    EXPECT_EQ(Expanded(ExpandInSixPasses, GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpansionTable, testing::ValuesIn(ExpansionCases),
                         [](const testing::TestParamInfo<ExpansionCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
