// The preview's reading of a settings file held against the plugin's own: for every file of the
// release table and three hundred generated ones, the plugin's settings code (linked in, reading
// through the platform's profile reader) loads the file and logs its settings block, and the
// block must be exactly the one that the preview's reading gives, the pool entry for entry. The
// run is under Wine, so the reading held against it is Wine's. The game's reading, Windows',
// differs from it only where the preview's reading notes a point of divergence: each point is
// tried here, and every file without one must read alike. The file of Windows' reading that a
// preview under Wine runs the plugin on must give the plugin that reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Files.h"
#include "GameFolder.h"
#include "HeldValues.h"
#include "IniFile.h"
#include "PluginHost.h"
#include "PluginReading.h"
#include "ReaderView.h"
#include "Settings.h"
#include "SettingsBlock.h"
#include "SettingsFiles.h"
#include "Texts.h"

namespace {

using namespace preview;

constexpr int GeneratedFiles = 300;
constexpr std::uint32_t Seed = 0x7A650016;
// The files of Windows' reading are stamped with numbers of their own, above the originals'.
constexpr unsigned RewrittenFiles = 500;

struct Loaded {
    std::string block;
    std::vector<std::string> pool;
};

// The plugin's load of the file, in a game folder of its own. The reader keeps a file it has
// read while its time stays the same, so each file gets a time of its own.
Loaded LoadAsThePlugin(const std::string& bytes, unsigned number) {
    const std::string folder = testing_settings::EnterFreshGameFolder();
    testing_settings::WriteSettingsFile(folder, bytes);
    testing_files::BackdateAndStamp(sim::SettingsFilePath(folder), number);
    Loaded loaded;
    loaded.block = testing_settings::LoadAndLogSettings(folder);
    for (const auto& entry : MessagePool) {
        loaded.pool.push_back(std::string(std::string_view(entry)));
    }
    testing_settings::LeaveGameFolder();
    return loaded;
}

std::vector<std::string> PoolOf(const PluginReading& reading) {
    std::vector<std::string> pool;
    for (const PoolEntry& entry : reading.pool) {
        pool.push_back(entry.text);
    }
    return pool;
}

// The lines that the plugin logs for a reading, as the reliability tests expect them.
std::string BlockOf(const PluginReading& reading) {
    return testing_settings::ExpectedSettingsLines(
        {.main = testing_settings::ValuesHeldBy(reading), .pool = PoolOf(reading)});
}

bool HasUtf8Mark(const std::string& bytes) {
    return bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
}

// Whether the file holds a point at which Windows' reader and Wine's part ways.
bool WindowsMayReadOtherwise(const std::string& bytes) {
    const IniFile file(bytes, WindowsReading);
    return std::any_of(file.divergences.begin(), file.divergences.end(),
                       [](const DivergentLines& lines) { return lines.count > 0; });
}

void ExpectSameReading(const std::string& name, const std::string& bytes, unsigned number) {
    SCOPED_TRACE(name);
    const Loaded loaded = LoadAsThePlugin(bytes, number);
    const PluginReading wine = ReadAsThePlugin(ReadIni(bytes, WineReading));
    EXPECT_TRUE(loaded.block == BlockOf(wine)) << "the plugin logged:\n"
                                               << loaded.block << "the preview read:\n"
                                               << BlockOf(wine);
    EXPECT_TRUE(loaded.pool == PoolOf(wine)) << "the pools differ";
    const PluginReading windows = ReadAsThePlugin(ReadIni(bytes, WindowsReading));
    if (!WindowsMayReadOtherwise(bytes)) {
        EXPECT_TRUE(windows == wine)
            << "but in the points where they differ, Windows and Wine read a file alike";
    }
    // The file on which a preview under Wine runs the plugin where Wine reads otherwise: the
    // plugin reads there what Windows reads in the original.
    const Loaded asWindows = LoadAsThePlugin(SettingsFileOf(windows), number + RewrittenFiles);
    EXPECT_TRUE(asWindows.block == BlockOf(windows)) << "from the file of Windows' reading, the "
                                                        "plugin logged:\n"
                                                     << asWindows.block << "Windows read:\n"
                                                     << BlockOf(windows);
    EXPECT_TRUE(asWindows.pool == PoolOf(windows)) << "the pools of Windows' reading differ";
}

TEST(PreviewReading, AgreesWithThePluginOnEveryFileOfTheTable) {
    unsigned number = 0;
    for (const release_files::NamedFile& file : release_files::SettingsFiles()) {
        ExpectSameReading(file.name, file.bytes, ++number);
    }
}

TEST(PreviewReading, AgreesWithThePluginOnGeneratedFiles) {
    testing_settings::ByteSource source{Seed};
    int marked = 0, random = 0, alike = 0;
    for (int n = 0; n < GeneratedFiles; ++n) {
        const std::string bytes = testing_settings::GeneratedSettingsFile(source);
        // A UTF-16 file of an odd length ends in half a character, which the reader completes
        // with whatever byte lies behind the file in its memory.
        if (bytes.compare(0, 2, "\xFF\xFE") == 0 && bytes.size() % 2 == 1) {
            continue;
        }
        ExpectSameReading("generated file " + std::to_string(n), bytes,
                          static_cast<unsigned>(n) + 100);
        marked += HasUtf8Mark(bytes);
        alike += !WindowsMayReadOtherwise(bytes);
        random += ReadAsThePlugin(ReadIni(bytes, WineReading)).PickRandomMessage;
        if (testing::Test::HasFailure()) {
            break;
        }
    }
    // A corpus that never reached these paths would prove nothing about them.
    EXPECT_GT(marked, 0);
    EXPECT_GT(random, 0);
    EXPECT_GT(alike, 0) << "no file on which Windows and Wine must read alike";
}

// The points where the game's reading differs from Wine's: the lines of the settings block that
// each reading gives for the file.
struct Difference {
    const char* file;
    std::vector<std::string> windows, wine;
};

const Difference Differences[] = {
    // The mark hides the section header on line 1 from Windows.
    {"Utf8MarkBeforeTheSection",
     {"Message = '{item name} locked by: {quest name}'", "ShowMessageBox = 0"},
     {"Message = 'hidden by the mark'", "ShowMessageBox = 1"}},
    // Windows reads the bytes behind the mark in its code page, where Wine decodes UTF-8.
    {"Utf8MarkBeforeAComment",
     {"Message = 'caf\xC3\xA9 {item name}'"},
     {"Message = 'caf\xE9 {item name}'"}},
    {"Utf16BigEndian", {"Message = '{item name} locked by: {quest name}'"}, {"Message = 'BE'"}},
    // A header without ] opens a section on Windows, and the keys below it leave [Main].
    {"HeaderWithoutBracket",
     {"Message = 'read by both'", "FallbackMessage = 'Quest Item!'"},
     {"Message = 'read by both'", "FallbackMessage = 'hidden from the game'"}},
    {"MainWithoutBracket", {"ShowMessageBox = 1"}, {"ShowMessageBox = 0"}},
    // Windows ends a section's name at the first ].
    {"TextBehindTheHeaders",
     {"Message = 'first bracket'", "PickRandomMessage = 1", "Random Messages Loaded: 1"},
     {"Message = '{item name} locked by: {quest name}'", "PickRandomMessage = 0"}},
    // 65,536 characters wrap to none on Windows, 65,540 to four.
    {"ValuesOf64Kilobytes",
     {"Message = ''", "FallbackMessage = 'yyyy'"},
     {"Message = '" + std::string(599, 'x') + "'",
      "FallbackMessage = '" + std::string(599, 'y') + "'"}},
};

TEST(PreviewReading, ReadsAsWindowsWhereWindowsReadsOtherwise) {
    for (const Difference& difference : Differences) {
        SCOPED_TRACE(difference.file);
        const std::string bytes = release_files::SettingsFileNamed(difference.file);
        ASSERT_TRUE(WindowsMayReadOtherwise(bytes));
        const std::string windows = BlockOf(ReadAsThePlugin(ReadIni(bytes, WindowsReading)));
        const std::string wine = BlockOf(ReadAsThePlugin(ReadIni(bytes, WineReading)));
        for (const std::string& line : difference.windows) {
            EXPECT_NE(windows.find(line + "\n"), std::string::npos) << line << "\n" << windows;
        }
        for (const std::string& line : difference.wine) {
            EXPECT_NE(wine.find(line + "\n"), std::string::npos) << line << "\n" << wine;
        }
    }
}

// A UTF-16 file of an odd length ends in half a character: the preview reads that last byte as a
// character of its own, here the end of the last line, which has no line end. Only Wine reads a
// big-endian file at all.
TEST(PreviewReading, ReadsTheOddLastByteOfAUtf16FileAsACharacter) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const std::string bytes =
            testing_texts::Utf16(L"[Main]\r\nShowMessageBox=1\r\nMessage=odd", bigEndian) + "!";
        for (const ReadingPolicy* policy :
             bigEndian ? std::vector{&WineReading} : std::vector{&WindowsReading, &WineReading}) {
            const PluginReading reading = ReadAsThePlugin(ReadIni(bytes, *policy));
            EXPECT_EQ(reading.Message, "odd!");
            EXPECT_TRUE(reading.ShowMessageBox);
        }
    }
}

} // namespace
