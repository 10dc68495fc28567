// The settings as the module holds them before anything is read: the built-in defaults. Alone
// in its program, so that no other test has touched them yet.
#include <gtest/gtest.h>

#include "Settings.h"
#include "SettingsBlock.h"

namespace {

using namespace testing_settings;

TEST(SettingsDefaults, HoldTheBuiltInValues) {
    EXPECT_EQ(Settings.Message, BuiltInMessage);
    EXPECT_EQ(Settings.FallbackMessage, BuiltInFallbackMessage);
    EXPECT_EQ(Settings.QuestItemOverrideKey, 0);
    EXPECT_FALSE(Settings.DetailedLog);
    EXPECT_FALSE(Settings.ShowMessageBox);
    EXPECT_FALSE(Settings.PickRandomMessage);
    EXPECT_TRUE(MessagePool.empty());
}

} // namespace
