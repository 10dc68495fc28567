// A second copy of tamsorrel.dll in the same game, under another file name, as a copy made in
// Explorer is named: the host maps it as a plugin of its own and calls it as it calls any plugin.
// The first copy holds tamsorrel.log open, so the second writes tamsorrel.log0, and there it
// names the first copy's jumps and refuses; the first copy's log and jumps stay as they were.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <windows.h>

#include "Files.h"
#include "PluginHost.h"
#include "PluginRun.h"
#include "RunChecks.h"
#include "SettingsBlock.h"
#include "UnixPaths.h"

namespace {

using namespace testing_plugin;

// Whether the host loads each plugin right after its query, or queries every plugin first.
struct HostOrder {
    const char* name;
    bool queriesFirst;
    const char* beforeJumps; // the second copy's lines between "query" and the jumps it meets
    const char* refusal;     // its line after them
};
void PrintTo(const HostOrder& c, std::ostream* out) {
    *out << c.name;
}

class SecondCopy : public PluginRun, public testing::WithParamInterface<HostOrder> {};

TEST_P(SecondCopy, WritesItsRefusalToTheNextLogNamingTheFirstCopy) {
    const HostOrder& c = GetParam();
    const std::string copyPath = testing_files::Join(folder, "tamsorrel - Copy.dll");
    ASSERT_TRUE(CopyFileA(sim::WindowsPathOf(TAMSORREL_DLL).c_str(), copyPath.c_str(), TRUE));
    const sim::LoadedPlugin copy = sim::LoadPlugin(copyPath);
    ASSERT_NE(copy.module, nullptr);
    ASSERT_NE(copy.module, plugin.module);
    const ExtenderInterface host = sim::HostRecord();
    PluginDescription copyDescription{};

    bool copyAccepted = false;
    bool copyLoaded = false;
    ASSERT_TRUE(Query());
    if (c.queriesFirst) {
        copyAccepted = copy.query(&host, &copyDescription);
        ASSERT_TRUE(Load());
        copyLoaded = copyAccepted && copy.load(&host);
    } else {
        ASSERT_TRUE(Load());
        copyAccepted = copy.query(&host, &copyDescription);
        copyLoaded = copyAccepted && copy.load(&host);
    }

    EXPECT_EQ(copyAccepted, c.queriesFirst);
    EXPECT_FALSE(copyLoaded);
    EXPECT_EQ(Log(), testing_run::InFile("query\nload\n" + testing_settings::SettingsBlock() +
                                         "done\n\n"));
    EXPECT_EQ(testing_files::ReadFile(sim::LogFilePath(documents) + "0"),
              "query\r\n" + std::string(c.beforeJumps) + LinesForOwnJumps() + c.refusal);
    EXPECT_TRUE(InPluginCode(JumpTarget(PatchRows[0].address)));
    EXPECT_TRUE(InPluginCode(JumpTarget(PatchRows[1].address)));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, SecondCopy,
    testing::Values(HostOrder{"EachLoadedAfterItsQuery", false, "",
                              "skyrim binary incompatible or incompatible skse plugin loaded\r\n"},
                    HostOrder{"AllQueriedBeforeAnyLoad", true, "load\r\n",
                              "ERROR: incompatible SKSE plugin loaded!\r\n"}),
    [](const testing::TestParamInfo<HostOrder>& info) { return std::string(info.param.name); });

} // namespace
