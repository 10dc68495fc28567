// The load tests' fixture, and its instantiation: every test of it runs with the text shown as the
// game's notice and in a message box.
#include "PluginUnderLoad.h"

namespace testing_load {

INSTANTIATE_TEST_SUITE_P(Shown, PluginUnderLoad, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "InAMessageBox" : "AsTheGamesNotice");
                         });

} // namespace testing_load
