// Settings files that no mod author means to write: garbage, no sections, huge lines, a byte-order
// mark, mixed line ends, a huge file. Whatever the profile reader makes of them, the load keeps
// every text within 599 bytes, the flags at 0 or 1 and the pool within 99 entries, and leaves the
// file as it was; where the file's meaning is plain, the load reads exactly that.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

#include "Files.h"
#include "GameFolder.h"
#include "OddSettingsFiles.h"
#include "PluginHost.h"
#include "Settings.h"

namespace {

using namespace testing_settings;
using testing_files::Garbage;

struct BadFile {
    std::string name;
    std::string bytes;
    // What the file means, where that is plain; none where only the bounds hold.
    std::optional<StoredSettings> read = std::nullopt;
    bool poolOfGarbage = false; // the pool's message and so random choice are garbage too
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; the name stands
// in for bytes that can run to ten megabytes.
void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

// The leading line end puts [Main] at the start of a line whatever the garbage before it ended
// with. The text stops right after "Message01=", so garbage appended to it becomes the value of
// that pool entry.
const std::string SettingsAfterGarbage = "\r\n[Main]\r\nMessage=after garbage\r\nDetailedLog=1\r\n"
                                         "PickRandomMessage=1\r\n[Random Messages]\r\nMessage01=";

std::vector<BadFile> BadFiles() {
    const std::string line100k(100 * 1024, 'x');
    const std::string x599(599, 'x');
    return {
        {.name = "BinaryGarbage", .bytes = testing_files::BinaryGarbage()},
        {.name = "SectionsInsideGarbage",
         .bytes = Garbage(64 * 1024, 2) + SettingsAfterGarbage + Garbage(4096, 3) + "\r\n",
         .read =
             StoredSettings{.main = Values({{"Message", "after garbage"}, {"DetailedLog", "1"}})},
         .poolOfGarbage = true},
        // Read as UTF-16, the settings behind the garbage are characters of no section.
        {.name = "Utf16MarkThenGarbage",
         .bytes = "\xFF\xFE" + Garbage(64 * 1024, 4) + SettingsAfterGarbage,
         .read = StoredSettings{}},
        {.name = "NoSections", .bytes = testing_files::NoSections(), .read = StoredSettings{}},
        {.name = "LinesOf100Kilobytes",
         .bytes = "[Main]\r\nMessage=" + line100k + "\r\nFallbackMessage=" + line100k +
                  "\r\nQuestItemOverrideKey=1" + std::string(100 * 1024, '0') + "\r\n" + line100k +
                  "=a key name of 100 KB\r\n;" + line100k +
                  "\r\nDetailedLog=1\r\nPickRandomMessage=1\r\n[" + line100k +
                  "]\r\nMessage01=in a section with a name of 100 KB\r\n" +
                  "[Random Messages]\r\nMessage01=" + line100k + "\r\nMessage02=short\r\n",
         // The key's first 599 digits are far beyond the largest code.
         .read = StoredSettings{.main = Values({{"Message", x599},
                                                {"FallbackMessage", x599},
                                                {"QuestItemOverrideKey", "0x7fffffff"},
                                                {"DetailedLog", "1"},
                                                {"PickRandomMessage", "1"}}),
                                .pool = {x599, "short"}}},
        // Windows takes the mark for characters of line 1, Wine skips it: only the bounds hold.
        {.name = "Utf8ByteOrderMark", .bytes = testing_files::Utf8ByteOrderMark()},
        {.name = "MixedLineEnds",
         .bytes = "[Main]\r\nMessage=crlf line\nFallbackMessage=lf line\r"
                  "QuestItemOverrideKey=0x51\n\rDetailedLog=1\r\r\nShowMessageBox=1\r\n"
                  "PickRandomMessage=1\n[Random Messages]\rMessage01=after cr\r\n"
                  "Message02=after crlf\nMessage03=last, without a line end",
         .read = StoredSettings{.main = Values({{"Message", "crlf line"},
                                                {"FallbackMessage", "lf line"},
                                                {"QuestItemOverrideKey", "0x51"},
                                                {"DetailedLog", "1"},
                                                {"ShowMessageBox", "1"},
                                                {"PickRandomMessage", "1"}}),
                                .pool = {"after cr", "after crlf", "last, without a line end"}}},
        {.name = "TenMegabytes",
         .bytes = testing_files::TenMegabytes(),
         .read = StoredSettings{.main = Values(
                                    {{"Message", std::string(testing_files::FormatDirectives) +
                                                     " at the start"},
                                     {"DetailedLog", "1"},
                                     {"PickRandomMessage", "1"}}),
                                .pool = {"at the end"}}},
    };
}

// Lists names only and doesn't go into subfolders, so it shows a file added, removed or renamed
// beside the settings file, but not one whose contents changed.
std::vector<std::string> FolderContents(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Reads the byte stored in the flag itself. A bool used as a number is taken to be 0 or 1, which
// could hide a stray value such as 2; the reference matters for the same reason, as a copy might
// not keep that byte.
unsigned FlagByte(const bool& flag) {
    unsigned char byte;
    std::memcpy(&byte, &flag, 1);
    return byte;
}

// Every case gets a game folder of its own, so no file or setting text from one case lies in the
// folder of the next. TearDown runs after failed expectations too.
class BadSettingsFile : public testing::TestWithParam<BadFile> {
  protected:
    void SetUp() override { folder = EnterFreshGameFolder(); }
    void TearDown() override { LeaveGameFolder(); }

    std::string folder;
};

TEST_P(BadSettingsFile, LoadsWithinBoundsAndLeavesTheFileAlone) {
    const std::string path = sim::SettingsFilePath(folder);
    const std::string plugins = std::filesystem::path(path).parent_path().string();
    WriteSettingsFile(folder, GetParam().bytes);
    const testing_files::FileStamp written = testing_files::BackdateAndStamp(path);
    const std::vector<std::string> contentsBefore = FolderContents(plugins);

    LoadAndLogSettings(folder);

    EXPECT_LE(Settings.Message.size(), 599u);
    EXPECT_LE(Settings.FallbackMessage.size(), 599u);
    EXPECT_LE(FlagByte(Settings.DetailedLog), 1u);
    EXPECT_LE(FlagByte(Settings.ShowMessageBox), 1u);
    EXPECT_LE(FlagByte(Settings.PickRandomMessage), 1u);
    EXPECT_LE(MessagePool.size(), 99u);
    for (const ByteString& entry : MessagePool) {
        EXPECT_GE(entry.size(), 1u);
        EXPECT_LE(entry.size(), 599u);
    }
    EXPECT_EQ(Settings.PickRandomMessage, !MessagePool.empty());

    EXPECT_TRUE(testing_files::ReadFile(path) == GetParam().bytes) << "the settings file changed";
    EXPECT_TRUE(testing_files::Stamp(path) == written) << "the settings file was written";
    EXPECT_EQ(FolderContents(plugins), contentsBefore);

    if (GetParam().read) {
        StoredSettings expected = *GetParam().read;
        if (GetParam().poolOfGarbage) {
            expected.main["PickRandomMessage"] = FlagShown(Settings.PickRandomMessage);
            expected.pool = HeldSettings().pool;
        }
        EXPECT_EQ(HeldSettings(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Unusual, BadSettingsFile, testing::ValuesIn(BadFiles()),
                         [](const testing::TestParamInfo<BadFile>& info) {
                             return info.param.name;
                         });

} // namespace
