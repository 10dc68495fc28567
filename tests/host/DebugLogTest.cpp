// The debug log against real files: each case runs in a process of its own, since a process has
// one log.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <share.h>
#include <string>
#include <vector>

#include "DebugLog.h"
#include "Files.h"
#include "PluginHost.h"
#include "WindowsDoubles.h"

namespace {

using namespace testing_files;

constexpr int Documents = 5; // CSIDL_PERSONAL
const std::string LogPath = std::string("\\") + sim::LogFolderInDocuments + "\\" + sim::LogFileName;

class DebugLog : public testing::Test {
  protected:
    void SetUp() override {
        folder = FreshFolder();
        documents = Join(folder, "Documents");
        sim::ReplaceFolderLookup();
        sim::SetDocumentsFolder(documents);
        BeginStdoutCapture(Join(folder, "stdout.txt"));
    }
    void TearDown() override {
        if (!stdoutText) {
            EndStdoutCapture();
        }
        sim::RestoreFolderLookup();
    }
    std::string Stdout() {
        stdoutText = true;
        return EndStdoutCapture();
    }
    std::string Log(const std::string& suffix = "") {
        return ReadFile(documents + LogPath + suffix);
    }
    void Open() {
        IDebugLog::OpenRelative(Documents, LogPath.c_str());
        IDebugLog::SetFileThreshold(5);
    }

    std::string folder, documents;
    bool stdoutText = false;
};

TEST_F(DebugLog, WritesEachMessageAsOneLineInTheFileAndOnStandardOutput) {
    Open();
    LogMessage("query");
    LogMessage("two\nlines");
    LogMessage("%s = '%s' %d%%", "Message", "100% {item name}", 7);
    LogMessage("done\n");

    EXPECT_EQ(Log(), "query\r\ntwo\r\nlines\r\nMessage = '100% {item name}' 7%\r\ndone\r\n\r\n");
    EXPECT_EQ(Stdout(), "query\ntwo\nlines\nMessage = '100% {item name}' 7%\ndone\n\n");
}

TEST_F(DebugLog, EmptiesALogLeftFromAnEarlierRun) {
    WriteFile(documents + LogPath, "an earlier session\r\n");
    Open();
    LogMessage("query");
    EXPECT_EQ(Log(), "query\r\n");
}

TEST_F(DebugLog, CutsAMessageAt8191Characters) {
    Open();
    const std::string longText(10000, 'x');
    LogMessage("%s", longText.c_str());
    LogMessage("next");
    EXPECT_EQ(Log(), std::string(8191, 'x') + "\r\nnext\r\n");
}

TEST_F(DebugLog, SendsEachLevelUpToItsThreshold) {
    Open();
    IDebugLog::Message(4, "file only");
    IDebugLog::Message(6, "nowhere");
    IDebugLog::Message(0, "both");
    IDebugLog::SetFileThreshold(2);
    LogMessage("standard output only");
    EXPECT_EQ(Log(), "file only\r\nboth\r\n");
    EXPECT_EQ(Stdout(), "both\nstandard output only\n");
}

// The names in turn: the plain one, then those with the digits 0 to 4 behind the extension, and
// the one behind the last, which is never tried.
constexpr int LogNames = 6;
std::string NameSuffix(int name) {
    return name == 0 ? "" : std::to_string(name - 1);
}

// Another program holds the first names (the parameter: how many), so the log takes the next that
// is free, or, with all six held, there is none and standard output alone has the message.
class TakenNames : public DebugLog, public testing::WithParamInterface<int> {};

TEST_P(TakenNames, LeaveTheLogTheFirstNameThatIsFreeOrNone) {
    const int taken = GetParam();
    const std::string base = documents + LogPath;
    WriteFile(base, "");
    std::vector<FILE*> held;
    for (int name = 0; name < taken; ++name) {
        held.push_back(_fsopen((base + NameSuffix(name)).c_str(), "w", _SH_DENYWR));
        ASSERT_NE(held.back(), nullptr) << name;
    }

    Open();
    LogMessage("query");
    for (FILE* file : held) {
        std::fclose(file);
    }
    EXPECT_EQ(Stdout(), "query\n");
    for (int name = 0; name <= LogNames; ++name) {
        const std::string path = base + NameSuffix(name);
        if (name < taken) {
            EXPECT_EQ(Log(NameSuffix(name)), "") << "held: " << path;
        } else if (name == taken && name < LogNames) {
            EXPECT_EQ(Log(NameSuffix(name)), "query\r\n") << path;
        } else {
            EXPECT_FALSE(FileExists(path)) << path;
        }
    }
}

// Only the plain name, the first and the last numbered ones, and every name.
INSTANTIATE_TEST_SUITE_P(First, TakenNames, testing::Values(1, 2, 5, LogNames),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param < LogNames ? "TakesLog" + NameSuffix(info.param)
                                                          : std::string("TakesNone");
                         });

TEST_F(DebugLog, ReportsAFolderThatCannotBeResolvedOnStandardOutput) {
    sim::SetFolderLookupFailure(static_cast<long>(0x80004005), 2);
    Open();
    LogMessage("query");
    EXPECT_EQ(Stdout(), "SHGetFolderPath 00000005 failed (result = 80004005 lasterr = 00000002)\n"
                        "assertion failed: no log folder; messages go to standard output\n"
                        "query\n");
    EXPECT_FALSE(FileExists(documents));
}

// The documents folder is padded to make the log path, with a fallback digit, just fit or not.
std::string PaddedFolder(const std::string& folder, std::size_t totalLength) {
    std::string path = folder + "\\";
    path += std::string(totalLength - path.size(), 'd');
    return path;
}

TEST_F(DebugLog, OpensTheLongestPathThatLeavesRoomForTheFallbackDigit) {
    // 259 characters with the digit, the terminating zero makes 260.
    documents = PaddedFolder(folder, 259 - 1 - LogPath.size());
    sim::SetDocumentsFolder(documents);
    Open();
    LogMessage("query");
    EXPECT_EQ(Log(), "query\r\n");
}

TEST_F(DebugLog, OpensNoFileWhenThePathDoesNotFit) {
    documents = PaddedFolder(folder, 260 - 1 - LogPath.size());
    sim::SetDocumentsFolder(documents);
    Open();
    LogMessage("query");
    EXPECT_FALSE(FileExists(documents));
    const std::string printed = Stdout();
    EXPECT_NE(printed.find("log path too long"), std::string::npos);
    EXPECT_EQ(printed.substr(printed.size() - 6), "query\n");
}

} // namespace
