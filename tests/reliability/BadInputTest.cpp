// The real DLL in the plugin host fed what no mod author means to give it: hostile settings files,
// override key codes that name no key, game records with empty, missing and 64 KB names and with
// thousands of alias instances. Each case runs in a process of its own, loads the plugin and lets
// the game refuse at both sites through the patched code: the game keeps running, every text it
// is handed ends within 599 bytes, the log shows every value as written (a "%n" in a value is
// never taken as a format) and the settings file is never written.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "Files.h"
#include "FolderTree.h"
#include "GameImage.h"
#include "GameWorld.h"
#include "OddSettingsFiles.h"
#include "PluginRun.h"
#include "ReaderView.h"
#include "RefusalSites.h"
#include "RunChecks.h"
#include "Texts.h"
#include "WindowsDoubles.h"

namespace {

using namespace testing_run;
using namespace testing_settings;
using namespace testing_plugin;
using namespace testing_files;
using testing_texts::Repeated;

// The notice for the held item when the settings file names no template of its own.
constexpr const char* Composed = "Golden Claw locked by: The Golden Claw";

// --- Hostile settings files ---

struct HostileFile {
    std::string name;
    std::string bytes;
};
// Without this, GoogleTest would print the bytes of a failing case, up to megabytes of them.
void PrintTo(const HostileFile& file, std::ostream* out) {
    *out << file.name;
}

const std::string FormatRuns = FormatDirectives;

std::vector<HostileFile> HostileFiles() {
    using namespace std::string_literals;
    return {
        {"BinaryGarbage", BinaryGarbage()},
        {"OnlyNulBytes", std::string(64 * 1024, '\0')},
        {"NoSections", NoSections()},
        {"TenMegabytes", TenMegabytes()},
        // A line of a megabyte, and a last line of two that never ends.
        {"EndlessLines",
         "[Main]\r\nDetailedLog=1\r\nFallbackMessage=" + Repeated("%n", 512 * 1024) +
             "\r\nMessage=" + Repeated("%s", 1024 * 1024)},
        {"FormatRunsInEveryValue",
         "[Main]\r\nMessage=" + Repeated(FormatRuns, 40) + "\r\nFallbackMessage=" + FormatRuns +
             "\r\nQuestItemOverrideKey=%n\r\nDetailedLog=1\r\nShowMessageBox=1\r\n"
             "PickRandomMessage=1\r\n[Random Messages]\r\nMessage01=%n{item name}%s\r\n"
             "Message02=" +
             Repeated("%s%n", 400) + "\r\n"},
        {"FormatRunsWithoutPlaceholders",
         "[Main]\r\nMessage=" + FormatRuns + "\r\nDetailedLog=1\r\n"},
        {"Utf8ByteOrderMark", Utf8ByteOrderMark()},
        {"Utf16ByteOrderMark",
         testing_texts::Utf16(L"[Main]\r\nMessage=%s%n in UTF-16\r\nDetailedLog=1\r\n"
                              L"ShowMessageBox=1\r\n")},
        {"NulBytesInsideValues", "[Main]\r\nMessage=before\0after %n\r\nFallback\0Message=x\r\n"
                                 "DetailedLog=1\0\r\n\0[Random Messages]\r\nMessage01=\0\r\n"s},
    };
}

class HostileSettings : public PluginRun, public testing::WithParamInterface<HostileFile> {};

TEST_P(HostileSettings, KeepTheGameRunningWithBoundedTextsAndTheFileUntouched) {
    WriteSettings(GetParam().bytes);
    const FileStamp written = BackdateAndStamp(SettingsPath());
    const FolderTree before = TakeTree(folder);
    ASSERT_TRUE(Query());
    ASSERT_TRUE(Load());

    // Nothing is down, so whatever key code the file names, no refusal is overridden.
    sim::ReplaceKeyState();
    const InventoryEntry* entry = HeldItem();
    sim::ClearCalls();
    RefuseAndExpect(SiteA, entry, WayBack::BehindTheNotice);
    RefuseAndExpect(SiteB, entry, WayBack::BehindTheNotice);

    // What the platform's reader makes of the file, asked by this program in the plugin's way.
    const StoredSettings view = ReadAsThePluginDoes();
    const sim::GameCalls& calls = sim::Calls();
    std::vector<std::uintptr_t> shown;
    for (const sim::NoticeCall& call : calls.notices) {
        shown.push_back(call.textAddress);
    }
    for (const sim::MessageBoxCall& call : calls.messageBoxes) {
        shown.push_back(call.arguments[0]);
    }
    EXPECT_EQ(calls.notices.size(), view.On("ShowMessageBox") ? 0u : 2u);
    EXPECT_EQ(calls.messageBoxes.size(), view.On("ShowMessageBox") ? 2u : 0u);
    for (const std::uintptr_t text : shown) {
        EXPECT_LE(TextAt(text).size(), 599u);
        // A template without placeholders reaches the game as written.
        if (!view.On("PickRandomMessage") && view["Message"].find('{') == std::string::npos) {
            EXPECT_EQ(TextAt(text), view["Message"]);
        }
    }

    const std::string detail = view.On("DetailedLog") ? std::string(HeldItemDetail) + "\n" : "";
    EXPECT_TRUE(Log() == InFile("query\nload\n" + ExpectedSettingsLines(view) + "done\n\n" +
                                detail + detail))
        << "expected the settings block of\n"
        << ExpectedSettingsLines(view);
    EXPECT_TRUE(Stamp(SettingsPath()) == written) << "the settings file was written";
    EXPECT_EQ(TreeChanges(before, TakeTree(folder)), LogCreated("Documents"));
}

INSTANTIATE_TEST_SUITE_P(Corpus, HostileSettings, testing::ValuesIn(HostileFiles()),
                         [](const testing::TestParamInfo<HostileFile>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // use only letters, digits and underscores.
                             return info.param.name;
                         });

// --- Override key codes that name no key ---

struct KeyCase {
    // The name labels the test, the text goes into the settings file as it stands, and stored is
    // the number the plugin must make of it.
    const char* name;
    const char* text;
    // Values outside the 32-bit range stop at its nearest end: 2147483648 gives INT_MAX, and so
    // does 0xFFFFFFFF, which does not wrap to -1. A leading 0x means hexadecimal and a leading 0
    // octal, so 0x100 and 0400 are both 256.
    std::int32_t stored;
};
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.text;
}

class OverrideKeyCode : public PluginRun, public testing::WithParamInterface<KeyCase> {};

// The real key state first, with no key held: no code overrides a refusal. Then the key double
// with the stored code held: the key asked about is exactly the stored code.
TEST_P(OverrideKeyCode, IsStoredAsConvertedAndNeverStopsTheGame) {
    const KeyCase& c = GetParam();
    WriteSettings(std::string("[Main]\r\nQuestItemOverrideKey=") + c.text + "\r\n");
    ASSERT_TRUE(Query());
    ASSERT_TRUE(Load());
    char line[64];
    std::snprintf(line, sizeof line, "\r\nQuestItemOverrideKey = 0x%x\r\n",
                  static_cast<unsigned>(c.stored));
    EXPECT_NE(Log().find(line), std::string::npos) << Log();

    const InventoryEntry* entry = HeldItem();
    sim::ClearCalls();
    RefuseAndExpect(SiteA, entry, WayBack::BehindTheNotice);
    ASSERT_EQ(sim::Calls().notices.size(), 1u);
    EXPECT_EQ(sim::Calls().notices[0].text, Composed);

    sim::ReplaceKeyState();
    sim::SetKeyDown(c.stored, true);
    sim::ClearCalls();
    const sim::Resumed held = RefuseAndExpect(
        SiteB, entry, c.stored == 0 ? WayBack::BehindTheNotice : WayBack::PastTheNotice);
    if (c.stored == 0) {
        EXPECT_TRUE(sim::KeysAsked().empty());
        EXPECT_EQ(sim::Calls().notices.size(), 1u);
    } else {
        EXPECT_EQ(sim::KeysAsked(), std::vector<int>{c.stored});
        EXPECT_STREQ(reinterpret_cast<const char*>(held.eax), "Quest Item!");
        EXPECT_TRUE(sim::Calls().notices.empty());
    }
}

// The cases sit on both sides of each limit: the ends of the 32-bit range and the values one
// beyond them, in decimal and hexadecimal, and a prefix without digits, which counts as 0.
INSTANTIATE_TEST_SUITE_P(Codes, OverrideKeyCode,
                         testing::Values(KeyCase{"MinusOne", "-1", -1}, KeyCase{"Zero", "0", 0},
                                         KeyCase{"JustAboveTheKeys", "256", 256},
                                         KeyCase{"Thousand", "1000", 1000},
                                         KeyCase{"Int32Min", "-2147483648", INT_MIN},
                                         KeyCase{"Int32Max", "2147483647", INT_MAX},
                                         KeyCase{"OneAboveInt32Max", "2147483648", INT_MAX},
                                         KeyCase{"OneBelowInt32Min", "-2147483649", INT_MIN},
                                         KeyCase{"TwentyDigits", "99999999999999999999", INT_MAX},
                                         KeyCase{"HexInt32Max", "0x7FFFFFFF", INT_MAX},
                                         KeyCase{"HexAllBitsSet", "0xFFFFFFFF", INT_MAX},
                                         KeyCase{"HexJustAboveTheKeys", "0x100", 256},
                                         KeyCase{"NegativeHex", "-0x1", -1},
                                         KeyCase{"OctalJustAboveTheKeys", "0400", 256},
                                         KeyCase{"HexPrefixWithoutDigits", "0x", 0}),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.name);
                         });

// --- Game records with names of every length and thousands of alias instances ---

const std::string LongName(64 * 1024, 'n');
// A different letter from the long name, so a text that mixes up the two fields shows. Both
// strings live as long as the program, since the records are given pointers to their characters.
const std::string LongEditorId(64 * 1024, 'e');

// An entry to refuse, together with the texts that the plugin must find in it.
struct Shape {
    const InventoryEntry* entry;
    // What the notice and the detail line name; no quest found: fallback text, no detail line.
    bool found;
    // The ids are eight upper-case hexadecimal digits, as the detail line prints them: form 0xA is
    // 0000000A. The names are the texts after any substitution for a missing one.
    std::string itemId, itemName, questId, editorId, questName;
};

// Alias instances that the game keeps for as long as the records live.
std::vector<const AliasInstance*> Instances;

// The simplest entry that counts as a quest item: one list with one alias instance, whose alias
// has the quest-object flag 0x04.
const InventoryEntry* HeldBy(const GameForm* item, const GameQuest* quest) {
    return sim::Entry(item,
                      {sim::List({sim::AliasInstances({sim::Instance(quest, sim::Alias(0x04))})})});
}

// Thousands of instances whose aliases lack the quest-object flag, then optionally the one with it.
const InventoryEntry* AmongThousands(const GameForm* item, const GameQuest* last) {
    // The vector is shared by all calls, so an entry made by an earlier call must no longer be in
    // use.
    Instances.clear();
    for (std::uint32_t i = 0; i < 5000; ++i) {
        const GameQuest* other = sim::Quest(0x00100000 + i, "Another quest", "OtherQuest");
        // Alternates an alias with one other flag and an alias with every low bit except 0x04
        // (0xFB is 11111011). A test for nonzero flags, or for the wrong bit, would pick one of
        // these.
        Instances.push_back(sim::Instance(other, sim::Alias(i % 2 ? 0x01 : 0xFB)));
    }
    if (last) {
        // Comes last, at index 5000, so it is found only if the search passes all the others.
        Instances.push_back(sim::Instance(last, sim::Alias(0x04)));
    }
    // The address of the vector's data is taken only now, after the last push_back, because
    // growing the vector could move it.
    return sim::Entry(item, {sim::List({sim::AliasInstancesRaw(
                                Instances.data(), static_cast<std::uint32_t>(Instances.size()))})});
}

// Holds a function instead of a finished shape, so the records are made while the test runs and
// not when the table is initialised.
struct ShapeCase {
    const char* name;
    Shape (*make)();
};
void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

const ShapeCase Shapes[] = {
    {"EmptyNames",
     [] {
         return Shape{HeldBy(sim::NamedItem(0x1, ""), sim::Quest(0x2, "", "")),
                      true,
                      "00000001",
                      "",
                      "00000002",
                      "",
                      ""};
     }},
    {"NoNamesAtAll",
     [] {
         // Null names must give the same texts as the empty ones above.
         return Shape{HeldBy(sim::NamedItem(0x3, nullptr), sim::Quest(0x4, nullptr, nullptr)),
                      true,
                      "00000003",
                      "",
                      "00000004",
                      "",
                      ""};
     }},
    {"ItemNameOf64Kilobytes",
     [] {
         return Shape{HeldBy(sim::NamedItem(0x5, LongName.c_str()), sim::Quest(0x6, "Q", "EQ")),
                      true,
                      "00000005",
                      LongName,
                      "00000006",
                      "EQ",
                      "Q"};
     }},
    {"QuestNameAndEditorIdOf64Kilobytes",
     [] {
         // The notice is "I|" and 597 letters of the quest's name. The detail line has 36
         // characters before the editor id, so 8155 of its letters fit and the quest's name is cut
         // off entirely.
         return Shape{HeldBy(sim::NamedItem(0x7, "I"),
                             sim::Quest(0x8, LongName.c_str(), LongEditorId.c_str())),
                      true,
                      "00000007",
                      "I",
                      "00000008",
                      LongEditorId,
                      LongName};
     }},
    {"OnlyAnEditorIdOf64Kilobytes",
     [] {
         // Two substitutes at once: an item of a kind without a name shows as "(item)", and a
         // quest without a name shows its editor id in the name's place.
         return Shape{HeldBy(sim::UnnamedItem(0x9), sim::Quest(0xA, nullptr, LongEditorId.c_str())),
                      true,
                      "00000009",
                      "(item)",
                      "0000000A",
                      LongEditorId,
                      LongEditorId};
     }},
    {"FormatDirectivesInNames",
     [] {
         // Directives that arrive through the game's records instead of the settings file must
         // also come out unchanged, in the notice and in the log.
         return Shape{
             HeldBy(sim::NamedItem(0xB, "%n%n%s%s%x"), sim::Quest(0xC, "%s%n%p", "%08X%n")),
             true,
             "0000000B",
             "%n%n%s%s%x",
             "0000000C",
             "%08X%n",
             "%s%n%p"};
     }},
    {"QuestObjectAliasLastOf5001",
     [] {
         return Shape{AmongThousands(sim::NamedItem(0xD, "Claw"),
                                     sim::Quest(0xE, "The Last Quest", "LastQuest")),
                      true,
                      "0000000D",
                      "Claw",
                      "0000000E",
                      "LastQuest",
                      "The Last Quest"};
     }},
    {"NoQuestObjectAliasAmong5000",
     [] {
         // No alias marks the item as a quest object, so the expected texts stay empty and are not
         // used.
         return Shape{
             AmongThousands(sim::NamedItem(0xF, "Claw"), nullptr), false, "", "", "", "", ""};
     }},
};

class RecordShape : public PluginRun, public testing::WithParamInterface<ShapeCase> {};

TEST_P(RecordShape, GivesABoundedNoticeAndAWholeDetailLine) {
    WriteSettings(
        "[Main]\r\nDetailedLog=1\r\nMessage={item name}|{quest name}|{quest editorid}\r\n");
    ASSERT_TRUE(Query());
    ASSERT_TRUE(Load());
    const Shape shape = GetParam().make();
    const std::string logBefore = Log();
    sim::ClearCalls();

    RefuseAndExpect(SiteA, shape.entry, WayBack::BehindTheNotice);
    RefuseAndExpect(SiteB, shape.entry, WayBack::BehindTheNotice);

    const std::string notice =
        shape.found ? (shape.itemName + "|" + shape.questName + "|" + shape.editorId).substr(0, 599)
                    : "Quest Item!";
    ASSERT_EQ(sim::Calls().notices.size(), 2u);
    for (const sim::NoticeCall& call : sim::Calls().notices) {
        EXPECT_TRUE(TextAt(call.textAddress) == notice) << TextAt(call.textAddress).size();
    }
    // The facility's buffer holds 8191 characters of a line.
    const std::string detail = shape.found ? ("Item: " + shape.itemId + " '" + shape.itemName +
                                              "'  Quest: " + shape.questId + " " + shape.editorId +
                                              " '" + shape.questName + "'")
                                                     .substr(0, 8191) +
                                                 "\n"
                                           : "";
    EXPECT_TRUE(Log() == logBefore + InFile(detail + detail)) << Log().size();
    sim::ReleaseWorld();
}

INSTANTIATE_TEST_SUITE_P(Records, RecordShape, testing::ValuesIn(Shapes),
                         [](const testing::TestParamInfo<ShapeCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
