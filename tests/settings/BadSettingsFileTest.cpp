// Settings files that no mod author means to write: garbage, no sections, huge lines, a byte-order
// mark, mixed line ends, a huge file. Whatever the profile reader makes of them, the load keeps
// every text within 599 bytes, the flags at 0 or 1 and the pool within 99 entries, and leaves the
// file as it was. Each case prints what the reader made of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "Files.h"
#include "GameFolder.h"
#include "PluginHost.h"
#include "Settings.h"
#include "Texts.h"

namespace {

using namespace testing_settings;
using testing_texts::Repeated;

struct BadFile {
    std::string name;
    std::string bytes;
};

void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

// Bytes of every value, NUL, line ends, brackets and equals signs included, the same every run.
std::string Garbage(std::size_t length, std::uint32_t seed) {
    std::string bytes;
    bytes.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes += static_cast<char>(seed >> 23);
    }
    return bytes;
}

const std::string SettingsAfterGarbage = "\r\n[Main]\r\nMessage=after garbage\r\nDetailedLog=1\r\n"
                                         "PickRandomMessage=1\r\n[Random Messages]\r\nMessage01=";

std::string TenMegabytes() {
    constexpr std::size_t TenMiB = 10u << 20;
    std::string file = "[Main]\r\nMessage=at the start\r\n";
    for (int n = 0; file.size() < TenMiB; ++n) {
        char line[96];
        std::snprintf(line, sizeof line, "Filler%07d=%s\r\n", n,
                      "a value that fills the main section with one key after another");
        file += line;
    }
    return file + "PickRandomMessage=1\r\n[Random Messages]\r\nMessage99=at the end\r\n";
}

std::vector<BadFile> BadFiles() {
    const std::string line100k(100 * 1024, 'x');
    return {
        {"BinaryGarbage", Garbage(256 * 1024, 1)},
        {"SectionsInsideGarbage",
         Garbage(64 * 1024, 2) + SettingsAfterGarbage + Garbage(4096, 3) + "\r\n"},
        {"Utf16MarkThenGarbage", "\xFF\xFE" + Garbage(64 * 1024, 4) + SettingsAfterGarbage},
        {"NoSections", "Message=no section\r\nFallbackMessage=none\r\nPickRandomMessage=1\r\n"
                       "Message01=no pool section\r\n"},
        {"LinesOf100Kilobytes",
         "[Main]\r\nMessage=" + line100k + "\r\nFallbackMessage=" + line100k +
             "\r\nQuestItemOverrideKey=1" + std::string(100 * 1024, '0') + "\r\n" + line100k +
             "=a key name of 100 KB\r\n;" + line100k +
             "\r\nDetailedLog=1\r\nPickRandomMessage=1\r\n[" + line100k +
             "]\r\nMessage01=in a section with a name of 100 KB\r\n" +
             "[Random Messages]\r\nMessage01=" + line100k + "\r\nMessage02=short\r\n"},
        {"Utf8ByteOrderMark", "\xEF\xBB\xBF[Main]\r\nMessage=caf\xC3\xA9 {item name}\r\n"
                              "FallbackMessage=" +
                                  Repeated("\xE2\x82\xAC", 300) +
                                  "\r\nPickRandomMessage=1\r\n[Random Messages]\r\nMessage01=" +
                                  Repeated("\xC3\xA9", 400) + "\r\n"},
        {"MixedLineEnds", "[Main]\r\nMessage=crlf line\nFallbackMessage=lf line\r"
                          "QuestItemOverrideKey=0x51\n\rDetailedLog=1\r\r\nShowMessageBox=1\r\n"
                          "PickRandomMessage=1\n[Random Messages]\rMessage01=after cr\r\n"
                          "Message02=after crlf\nMessage03=last, without a line end"},
        {"TenMegabytes", TenMegabytes()},
    };
}

std::vector<std::string> FolderContents(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// The start of a text, with every byte outside printable ASCII shown in hexadecimal.
std::string Shown(std::string_view text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size() && i < 24; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        }
    }
    return "\"" + shown + (text.size() > 24 ? "...\"" : "\"");
}

unsigned FlagByte(const bool& flag) {
    unsigned char byte;
    std::memcpy(&byte, &flag, 1);
    return byte;
}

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

    EXPECT_LE(Settings.Message.size(), MaxSettingLength);
    EXPECT_LE(Settings.FallbackMessage.size(), MaxSettingLength);
    EXPECT_LE(FlagByte(Settings.DetailedLog), 1u);
    EXPECT_LE(FlagByte(Settings.ShowMessageBox), 1u);
    EXPECT_LE(FlagByte(Settings.PickRandomMessage), 1u);
    EXPECT_LE(MessagePool.size(), 99u);
    for (const ByteString& entry : MessagePool) {
        EXPECT_GE(entry.size(), 1u);
        EXPECT_LE(entry.size(), MaxSettingLength);
    }
    EXPECT_EQ(Settings.PickRandomMessage, !MessagePool.empty());

    EXPECT_TRUE(testing_files::ReadFile(path) == GetParam().bytes) << "the settings file changed";
    EXPECT_TRUE(testing_files::Stamp(path) == written) << "the settings file was written";
    EXPECT_EQ(FolderContents(plugins), contentsBefore);

    std::printf("[ reader   ] %s: Message %zu bytes %s, FallbackMessage %zu bytes %s, "
                "QuestItemOverrideKey 0x%x, flags %d %d %d, pool %zu",
                GetParam().name.c_str(), Settings.Message.size(), Shown(Settings.Message).c_str(),
                Settings.FallbackMessage.size(), Shown(Settings.FallbackMessage).c_str(),
                static_cast<unsigned>(Settings.QuestItemOverrideKey), Settings.DetailedLog,
                Settings.ShowMessageBox, Settings.PickRandomMessage, MessagePool.size());
    for (const ByteString& entry : MessagePool) {
        std::printf(" [%zu bytes %s]", entry.size(), Shown(entry).c_str());
    }
    std::printf("\n");
}

INSTANTIATE_TEST_SUITE_P(Unusual, BadSettingsFile, testing::ValuesIn(BadFiles()),
                         [](const testing::TestParamInfo<BadFile>& info) {
                             return info.param.name;
                         });

} // namespace
