// The notice that ComposeNotice writes for an item and a quest, whole: for the tests of the
// composition, which link the plugin's notice code.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComposeNotice.h"

namespace testing_notice {

// Room for more than any notice of the tests; the limit of the game's buffer is the handler's.
inline constexpr std::size_t ComposedRoom = 4096;

inline std::string ComposedNotice(const GameForm* item, const GameQuest* quest) {
    std::vector<char> notice(ComposedRoom + 1, '\x7F');
    if (!ComposeNotice(item, quest, notice.data(), ComposedRoom)) {
        ADD_FAILURE() << "ComposeNotice ran out of memory";
        return "";
    }
    EXPECT_EQ(notice[ComposedRoom], '\x7F') << "written beyond the limit";
    return notice.data();
}

} // namespace testing_notice
