// Reading real settings files through the platform's profile reader: what each kind of value is
// stored as, the whole settings block in the log, and whether the load seeds the draw generator.
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "GameFolder.h"
#include "MessageDraw.h"
#include "RandValues.h"
#include "SettingsBlock.h"
#include "Texts.h"

namespace {

using namespace testing_settings;
using testing_texts::PoolKey;

// Set before every load, so that a generator left alone by the load is told from one seeded.
constexpr std::uint32_t SeedBeforeLoad = 0x5EED;
// One draw has only 32768 possible values, so two different seeds could agree on it by chance; a
// run of eight makes that very unlikely.
constexpr std::size_t DrawsCompared = 8;

// A case names only what differs from the built-in settings: one that leaves out `stored`, `log`
// and `seeded` expects the defaults, their settings block and an untouched generator, as NoFile
// does.
struct LoadCase {
    std::string name;
    std::optional<std::string> file; // none: the game folder has no settings file
    // Compared with the held settings even where `log` is given, so the cases that log PoolError
    // also prove that the flag is off and the pool empty.
    StoredSettings stored = {};
    // Everything the load and the settings block write; none: the settings block of `stored`.
    std::optional<std::string> log = std::nullopt;
    // Follows PickRandomMessage=1 in the file's [Main] section, not the outcome: it is true even
    // where no usable message is found and random choice ends up off.
    bool seeded = false; // the generator is seeded from the time of the load
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LoadCase; otherwise a failure would print the parameter in a generic form.
void PrintTo(const LoadCase& loadCase, std::ostream* out) {
    *out << loadCase.name;
}

const std::string PoolError = "ERROR: Unable to load messages! Setting PickRandomMessage = 0!\n";

// The key code as the file gives it, and as the plugin holds and shows it.
LoadCase KeyCase(const std::string& name, const std::string& value, const std::string& shown) {
    // Out-of-range codes must stop at the limit, not wrap. 4294967377 is 2^32 + 81, which would
    // wrap to the valid-looking 0x51; -2147483649 is one below the lowest 32-bit value and would
    // wrap to 0x7fffffff.
    return {.name = name,
            .file = "[Main]\r\nQuestItemOverrideKey=" + value + "\r\n",
            .stored = {.main = Values({{"QuestItemOverrideKey", shown}})}};
}

// Random choice on, with the pool's messages.
StoredSettings Random(std::vector<std::string> pool, MainValues main = Values()) {
    // Set last, so it holds whatever values the caller passed in `main`.
    main["PickRandomMessage"] = "1";
    return {.main = std::move(main), .pool = std::move(pool)};
}

// A value of the given length that tells its key apart from every other.
std::string PoolValue(int n, std::size_t length) {
    std::string value = PoolKey(n) + " ";
    // The fill letter repeats every 26 keys (1 and 27 both get 'b'), so the key in front is what
    // keeps values distinct. The same n gives the same text at every length, so a 600-byte value
    // cut to 599 equals PoolValue(n, 599).
    value.resize(length, static_cast<char>('a' + n % 26));
    return value;
}

std::string FullPoolSection(std::size_t valueLength) {
    std::string section = "[Random Messages]\r\n";
    for (int n = 1; n <= 99; ++n) {
        section += PoolKey(n) + "=" + PoolValue(n, valueLength) + "\r\n";
    }
    return section;
}

// Entries are in key order, because the pool is compared element by element.
std::vector<std::string> FullPool(std::size_t entryLength) {
    std::vector<std::string> pool;
    for (int n = 1; n <= 99; ++n) {
        pool.push_back(PoolValue(n, entryLength));
    }
    return pool;
}

// The running alphabet makes a shorter text the exact start of a longer one, and shows a cut in
// the wrong place: Text(599) ends in 'A', Text(600) in 'B'.
std::string Text(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += static_cast<char>('A' + i % 26);
    }
    return text;
}

std::vector<LoadCase> Cases() {
    // For the cases where PoolError comes before the block, which the log derived from `stored`
    // cannot express.
    const std::string builtInBlock = SettingsBlock();
    return {
        {.name = "NoFile", .file = std::nullopt},
        {.name = "NoMainSection",
         .file = "[Other]\r\nMessage=elsewhere\r\nPickRandomMessage=1\r\n"
                 "[Random Messages]\r\nMessage01=unread\r\n"},
        KeyCase("KeyHexadecimal", "0x51", "0x51"),
        KeyCase("KeyDecimal", "81", "0x51"),
        KeyCase("KeyOctal", "0121", "0x51"),
        KeyCase("KeyMinusOne", "-1", "0xffffffff"),
        KeyCase("KeyLetter", "Q", "0x0"),
        KeyCase("KeyPastTheTop", "4294967377", "0x7fffffff"),
        KeyCase("KeyPastTheBottom", "-2147483649", "0x80000000"),
        {.name = "FlagsStoredAsOne",
         .file = "[Main]\r\nDetailedLog=5\r\nShowMessageBox=2\r\n",
         .stored = {.main = Values({{"DetailedLog", "1"}, {"ShowMessageBox", "1"}})}},
        {.name = "PoolWithAGap",
         .file = "[Main]\r\nPickRandomMessage=1\r\n"
                 "[Random Messages]\r\nMessage01=first {item name}\r\nMessage03=third\r\n",
         .stored = Random({"first {item name}", "third"}),
         .seeded = true},
        {.name = "PoolKeepsDuplicates",
         .file = "[Main]\r\nPickRandomMessage=1\r\n"
                 "[Random Messages]\r\nMessage05=twice\r\nMessage06=twice\r\n",
         .stored = Random({"twice", "twice"}),
         .seeded = true},
        {.name = "PoolReadsOnlyTwoDigitKeys",
         .file = "[Main]\r\nPickRandomMessage=1\r\n"
                 "[Random Messages]\r\nMessage1=one digit\r\nMessage100=three digits\r\n"
                 "Message02=two digits\r\n",
         .stored = Random({"two digits"}),
         .seeded = true},
        {.name = "RandomWithoutPoolSection",
         .file = "[Main]\r\nPickRandomMessage=1\r\n",
         .log = PoolError + builtInBlock,
         .seeded = true},
        {.name = "RandomWithOnlyEmptyOrUnreadKeys",
         .file = "[Main]\r\nPickRandomMessage=1\r\n"
                 "[Random Messages]\r\nMessage01=\r\nMessage1=one digit\r\nMessage100=three\r\n",
         .log = PoolError + builtInBlock,
         .seeded = true},
        {.name = "RandomOffWithAFullPoolSection",
         .file = "[Main]\r\nPickRandomMessage=0\r\n" + FullPoolSection(20)},
        {.name = "LongMessageCutAt599",
         .file = "[Main]\r\nMessage=" + Text(700) + "\r\nFallbackMessage=" + Text(600) + "\r\n",
         .stored = {.main = Values({{"Message", Text(599)}, {"FallbackMessage", Text(599)}})}},
        {.name = "PercentSignsLoggedUnchanged",
         .file = "[Main]\r\nMessage=100% {item name} %s %d %n %%\r\nFallbackMessage=%s%x\r\n",
         .stored = {.main = Values({{"Message", "100% {item name} %s %d %n %%"},
                                    {"FallbackMessage", "%s%x"}})}},
        {.name = "EmptyValues",
         .file = "[Main]\r\nMessage=\r\nFallbackMessage=\r\nQuestItemOverrideKey=\r\n"
                 "PickRandomMessage=1\r\n[Random Messages]\r\nMessage01=\r\nMessage02=second\r\n",
         .stored = Random({"second"}, Values({{"Message", ""}, {"FallbackMessage", ""}})),
         .seeded = true},
        {.name = "FullPoolOfLongEntries",
         .file = "[Main]\r\nPickRandomMessage=1\r\n" + FullPoolSection(600),
         .stored = Random(FullPool(599)),
         .seeded = true},
    };
}

class LoadSettingsCase : public testing::TestWithParam<LoadCase> {
  protected:
    void SetUp() override {
        folder = EnterFreshGameFolder();
        // Must come before the load: afterwards it would wipe out the seeding that the test looks
        // for.
        SeedMessageDraw(SeedBeforeLoad);
    }
    void TearDown() override { LeaveGameFolder(); }

    std::string folder;
};

TEST_P(LoadSettingsCase, StoresTheValuesAndLogsTheSettingsBlock) {
    const LoadCase& loadCase = GetParam();
    // With no file nothing is written at all, which differs from writing an empty one.
    if (loadCase.file) {
        WriteSettingsFile(folder, *loadCase.file);
    }
    // The load may read the clock just after a second has turned, so its seed is only known to lie
    // between the two times taken around it.
    const std::time_t loadStart = std::time(nullptr);
    const std::string log = LoadAndLogSettings(folder);
    const std::time_t loadEnd = std::time(nullptr);

    EXPECT_EQ(log, loadCase.log ? *loadCase.log : SettingsBlock(loadCase.stored));
    EXPECT_EQ(HeldSettings(), loadCase.stored);

    // Drawn straight after the load, since any draw in between would shift the sequence.
    std::vector<std::uint32_t> draws;
    for (std::size_t i = 0; i < DrawsCompared; ++i) {
        draws.push_back(NextMessageDraw());
    }
    if (loadCase.seeded) {
        bool fromLoadTime = false;
        // Tries each second of the load: with a start of 100 and an end of 101, the draws may
        // follow seed 100 or 101.
        for (std::time_t t = loadStart; t <= loadEnd; ++t) {
            fromLoadTime |= draws == RandAfterSeed(static_cast<std::uint32_t>(t), DrawsCompared);
        }
        EXPECT_TRUE(fromLoadTime) << "the draws do not follow rand seeded with the load's time";
    } else {
        // The sequence must start at its first value, so this also fails if the load itself drew a
        // number.
        EXPECT_EQ(draws, RandAfterSeed(SeedBeforeLoad, DrawsCompared))
            << "the load seeded the generator";
    }
}

INSTANTIATE_TEST_SUITE_P(SettingsFiles, LoadSettingsCase, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<LoadCase>& info) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits or underscores.
                             return info.param.name;
                         });

} // namespace
