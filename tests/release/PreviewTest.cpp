// tamsorrel-preview run as a mod author on Windows runs it: the program from its unpacked archive,
// by its name, from its folder, on folders made for each case with the plugin from the unpacked
// mod archive (or a stand-in that refuses to run). What it shows of the plugin's notices and log,
// the warnings it gives, the places it accepts, how it fails; and that it leaves the folders it is
// given as they were, removes its scratch folder and ends. The examples of the READMEs are run in
// ReadmeExamplesTest.cpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Files.h"
#include "PreviewCases.h"
#include "PreviewPlaces.h"
#include "PreviewRuns.h"
#include "SettingsFiles.h"
#include "UnixPaths.h"

namespace {

using namespace testing_files;
using namespace preview_cases;
using namespace preview_places;
using namespace preview_runs;

class Preview : public testing::TestWithParam<PreviewCase> {};

std::size_t Occurrences(const std::string& text, const std::string& fragment) {
    std::size_t count = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos;
         at = text.find(fragment, at + 1)) {
        ++count;
    }
    return count;
}

TEST_P(Preview, ShowsWhatThePlayerSeesAndWarns) {
    const PreviewCase& c = GetParam();
    const RunFolder folder = MakeRunFolder();
    std::vector<std::string> arguments{MakePlace(c, folder.given)};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());

    const PreviewRun run = RunPreview(folder, "preview", arguments,
                                      {c.tempName, c.quoting, c.makeTemp, c.tempPathLength});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    std::vector<std::string> out;
    for (const std::string& fragment : c.out) {
        out.push_back(InGivenFolder(fragment, folder.given));
    }
    EXPECT_EQ(MissingInOrder(run.out, out), "") << run.out;
    for (const std::string& absent : c.absent) {
        EXPECT_EQ(run.out.find(absent), std::string::npos) << absent << "\n" << run.out;
    }
    if (!c.err.empty()) {
        // One line tells why, where the output goes, and no run is reported.
        EXPECT_NE(run.out.find(InGivenFolder(c.err, folder.given)), std::string::npos) << run.out;
        EXPECT_EQ(Occurrences(run.out, "tamsorrel-preview: "), 1u) << run.out;
        EXPECT_EQ(run.out.find("What the player sees"), std::string::npos) << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(SettingsFiles, Preview, testing::ValuesIn(PreviewCases),
                         [](const testing::TestParamInfo<PreviewCase>& info) {
                             return std::string(info.param.name);
                         });

// What the player sees and what the log holds, from the end of the warnings on.
std::string FromThePlayersView(const std::string& out) {
    const std::size_t start = out.find("What the player sees");
    return start == std::string::npos ? std::string() : out.substr(start);
}

// The shipped file holds the built-in values: loaded by the plugin, it gives the same settings,
// notices and log as no file at all, and the preview finds nothing to warn about.
TEST(ShippedSettingsFile, ChangesNothingAgainstTheBuiltInValues) {
    const RunFolder folder = MakeRunFolder();
    const std::string shipped = Join(folder.given, "shipped"), none = Join(folder.given, "none");
    WriteFile(Join(shipped, "Data\\SKSE\\Plugins\\tamsorrel.ini"),
              ReadFile(sim::ShortPath(TAMSORREL_SHIPPED_INI)));
    WriteFile(Join(shipped, "TESV.exe"), "");
    WriteFile(Join(none, "TESV.exe"), "");

    const PreviewRun withFile = RunPreview(folder, "shipped", {shipped, "--dll", ModDll});
    const PreviewRun withoutFile = RunPreview(folder, "none", {none, "--dll", ModDll});
    ASSERT_EQ(withFile.exitCode, 0u) << withFile.out << withFile.err;
    ASSERT_EQ(withoutFile.exitCode, 0u) << withoutFile.out << withoutFile.err;
    EXPECT_NE(withFile.out.find("No warnings about the settings file."), std::string::npos)
        << withFile.out;
    EXPECT_NE(withoutFile.out.find("  == Settings ==\n"), std::string::npos) << withoutFile.out;
    EXPECT_EQ(FromThePlayersView(withFile.out), FromThePlayersView(withoutFile.out));
}

// With random choice on, every notice of an item that a quest holds shows every message of the
// pool, in the order of their keys: nothing shown comes from the draw, which the plugin seeds with
// the time, so that the output is the same on every run.
TEST(RandomMessages, AreEachShownInTheOrderOfTheirKeysWhateverTheDraw) {
    const RunFolder folder = MakeRunFolder();
    const std::string game = Join(folder.given, "game");
    WriteFile(Join(game, "Data\\SKSE\\Plugins\\tamsorrel.ini"),
              release_files::SettingsFileNamed("RandomMessages"));
    WriteFile(Join(game, "TESV.exe"), "");
    const PreviewRun run = RunPreview(folder, "preview", {game, "--dll", ModDll});
    ASSERT_EQ(run.exitCode, 0u) << run.out << run.err;

    std::string view = FromThePlayersView(run.out);
    view = view.substr(0, view.find("The plugin's log"));
    std::string keys, expected;
    for (std::size_t at = view.find("  Message"); at != std::string::npos;
         at = view.find("  Message", at + 1)) {
        keys += view.substr(at + 2, 9) + " ";
    }
    // Three sample items that a quest holds, at both sites.
    for (int notice = 0; notice < 3 * 2; ++notice) {
        expected += "Message01 Message02 Message03 ";
    }
    EXPECT_EQ(keys, expected) << run.out;
}

// A settings file of 100 MB: read, checked and run, with one warning per line up to a limit.
TEST(HugeSettingsFile, GetsItsWarningsCutShortAndRuns) {
    const RunFolder folder = MakeRunFolder();
    const std::string game = Join(folder.given, "game");
    std::string file = "[Main]\r\nMessage=at the start\r\n";
    file.reserve(100u << 20);
    for (int n = 0; file.size() < (100u << 20); ++n) {
        char line[96];
        std::snprintf(line, sizeof line, "Filler%07d=a value that fills the main section\r\n", n);
        file += line;
    }
    WriteFile(Join(game, "Data\\SKSE\\Plugins\\tamsorrel.ini"), file);
    WriteFile(Join(game, "TESV.exe"), "");
    std::string().swap(file);
    const PreviewRun run = RunPreview(folder, "preview", {game, "--dll", ModDll});
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(MissingInOrder(run.out, {"  line 3: unknown key Filler0000000 in [Main]",
                                       "  line 52: unknown key Filler0000049", "  ... and ",
                                       " more warnings about unknown keys\n",
                                       "site A  notice       at the start\n"}),
              "")
        << run.out.substr(0, 4000);
    EXPECT_EQ(run.err, "");
}

} // namespace
