// tamsorrel-preview run as a mod author runs it, on game folders made for each case: what it shows
// of the plugin's notices and log, the warnings it gives, and how it fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "Files.h"

namespace {

using namespace testing_files;

struct PreviewRun {
    DWORD exitCode = 0;
    std::string out, err;
};

HANDLE InheritableFile(const std::string& path) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs the preview with its standard output and error in files that start with capture.
PreviewRun RunPreview(const std::string& capture, const std::vector<std::string>& arguments) {
    std::string commandLine = std::string("\"") + TAMSORREL_PREVIEW + "\"";
    for (const std::string& argument : arguments) {
        commandLine += " \"" + argument + "\"";
    }
    const std::string outPath = capture + ".out.txt", errPath = capture + ".err.txt";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = InheritableFile(outPath);
    startup.hStdError = InheritableFile(errPath);
    PROCESS_INFORMATION process{};
    PreviewRun run;
    if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process)) {
        WaitForSingleObject(process.hProcess, 60000);
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        ADD_FAILURE() << "cannot start " << commandLine;
    }
    CloseHandle(startup.hStdOutput);
    CloseHandle(startup.hStdError);
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
}

// The first of the fragments that the text does not hold in the given order, or empty.
std::string MissingInOrder(const std::string& text, const std::vector<std::string>& fragments) {
    std::size_t at = 0;
    for (const std::string& fragment : fragments) {
        const std::size_t found = text.find(fragment, at);
        if (found == std::string::npos) {
            return fragment;
        }
        at = found + fragment.size();
    }
    return {};
}

enum class Game { NoSettingsFile, SettingsFile, SettingsFileIsAFolder, NoGameFolder };

struct PreviewCase {
    const char* name;
    Game game;
    std::string settings; // the settings file, for Game::SettingsFile
    std::vector<std::string> options;
    DWORD exitCode;
    std::vector<std::string> out; // fragments of standard output, in this order
    std::vector<std::string> absent;
    std::string err; // a fragment of standard error; empty: nothing there
};

// The text the preview shows for a refusal at both sites of one sample item.
std::vector<std::string> BothSites(const std::string& shown) {
    return {"site A  " + shown, "site B  " + shown};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::string LongText(700, 'x');

const PreviewCase Cases[] = {
    {"BuiltInValuesWithoutSettingsFile",
     Game::NoSettingsFile,
     "",
     {},
     0,
     std::vector<std::string>{"settings file: none, so the plugin uses its built-in values",
                              ", version ", "1. \"Brass Key\""} +
         BothSites("notice       Brass Key locked by: The Lost Archive\n") +
         BothSites("notice       Torn Map locked by: TornMapQuest\n") +
         BothSites("notice       (item) locked by: A Gift for the Jarl\n") +
         std::vector<std::string>{"4. \"Iron Dagger\""} + BothSites("notice       Quest Item!\n") +
         std::vector<std::string>{
             "The plugin's log, Documents\\My Games\\Skyrim\\SKSE\\tamsorrel.log:\n"
             "  query\n  load\n  == Settings ==\n"
             "  Message = '{item name} locked by: {quest name}'\n"
             "  FallbackMessage = 'Quest Item!'\n"
             "  QuestItemOverrideKey = 0x0\n  DetailedLog = 0\n"
             "  ShowMessageBox = 0\n  PickRandomMessage = 0\n"
             "  ==============\n  done\n\n"},
     {"Warnings", "\r"},
     ""},
    {"EveryPlaceholderInAMessageBox",
     Game::SettingsFile,
     "[Main]\r\nMessage={item name} [{item formid}]{br}{quest name} / {quest editorid} "
     "[{quest formid}]\r\nShowMessageBox=1\r\nDetailedLog=1\r\n",
     {},
     0,
     std::vector<std::string>{"No warnings about the settings file."} +
         BothSites("message box  Brass Key [0005B1A0]\n"
                   "                            The Lost Archive / LostArchiveQuest [0002D3E4]\n") +
         BothSites("message box  Torn Map [0005B1A1]\n"
                   "                            TornMapQuest / TornMapQuest [0002D3E5]\n") +
         BothSites("message box  (item) [0005B1A2]\n") + BothSites("message box  Quest Item!\n") +
         std::vector<std::string>{
             "  ShowMessageBox = 1\n",
             "  Item: 0005B1A0 'Brass Key'  Quest: 0002D3E4 LostArchiveQuest 'The Lost Archive'\n"},
     {"notice "},
     ""},
    {"HeldOverrideKeyLetsTheActionGoAhead",
     Game::SettingsFile,
     "[Main]\nQuestItemOverrideKey=0x51\n",
     {"--key"},
     0,
     std::vector<std::string>{"override key:  held (--key)", "1. \"Brass Key\""} +
         BothSites("override     key 0x51 held: the action goes ahead, nothing is shown\n") +
         std::vector<std::string>{"4. \"Iron Dagger\""} +
         BothSites("override     key 0x51 held: the action goes ahead, nothing is shown\n"),
     {"notice ", "message box "},
     ""},
    {"OverrideKeyNotHeld",
     Game::SettingsFile,
     "[Main]\nQuestItemOverrideKey=0x51\n",
     {},
     0,
     BothSites("notice       Brass Key locked by: The Lost Archive\n") +
         std::vector<std::string>{"  QuestItemOverrideKey = 0x51\n"},
     {"  override     "},
     ""},
    {"KeyWithoutOverrideKeyChangesNothing",
     Game::SettingsFile,
     "[Main]\n",
     {"--key"},
     0,
     BothSites("notice       Brass Key locked by: The Lost Archive\n") +
         std::vector<std::string>{"--key changes nothing: QuestItemOverrideKey is 0"},
     {"  override     "},
     ""},
    {"WarnsAboutKeysAndSectionsThePluginNeverReads",
     Game::SettingsFile,
     "[Main]\n"
     "Mesage=typo\n"
     "Message=first\n"
     "Message=second\n"
     "Message01=misplaced\n"
     "[Main]\n"
     "FallbackMessage=never read\n"
     "[Random Messages]\n"
     "Message1=one digit\n"
     "Message100=three digits\n"
     "[Random Mesages]\n"
     "no equals sign\n",
     {},
     0,
     {"Warnings about the settings file:\n"
      "  line 2: unknown key Mesage in [Main]: the plugin ignores it (did you mean Message?)\n"
      "  line 4: Message is given again: the plugin reads it from line 3 only\n"
      "  line 5: Message01 belongs in [Random Messages]: in [Main] the plugin ignores it\n"
      "  line 6: [Main] is given again: the plugin reads only the one on line 1, never the keys "
      "below this one\n"
      "  line 9: Message1 is never read: pool keys have two digits, write Message01\n"
      "  line 10: Message100 is never read: the plugin reads Message01 to Message99 only\n"
      "  line 11: unknown section [Random Mesages]: the plugin reads only [Main] and [Random "
      "Messages] (did you mean [Random Messages]?)\n"
      "  line 12: neither a section, a key nor a comment: the plugin ignores it\n\n",
      // What the warnings say is what the plugin did.
      "site A  notice       first\n", "site A  notice       Quest Item!\n",
      "  Message = 'first'\n  FallbackMessage = 'Quest Item!'\n"},
     {},
     ""},
    {"WarnsAboutValuesThePluginTakesSilently",
     Game::SettingsFile,
     "[Main]\n"
     "Message={Item Name} for {quest  name}\n"
     "FallbackMessage={item name} ; locked\n"
     "QuestItemOverrideKey=Q\n"
     "ShowMessageBox=true\n"
     "PickRandomMessage=1\n"
     "[Random Messages]\n"
     "Message05=" +
         LongText + "\n",
     {},
     0,
     {"  line 2: {Item Name} in Message is shown as written: placeholders must match exactly, "
      "write {item name}\n"
      "  line 2: {quest  name} in Message is shown as written: placeholders must match exactly, "
      "write {quest name}\n"
      "  line 3: {item name} in FallbackMessage is shown as written: placeholders are replaced "
      "only in Message and in [Random Messages]\n"
      "  line 3: the ; in FallbackMessage starts no comment: everything after the = is part of "
      "the text\n"
      "  line 4: QuestItemOverrideKey \"Q\" is no number: the plugin reads 0, no override key; "
      "the code of the key Q is 0x51\n"
      "  line 5: ShowMessageBox \"true\" is no number: the plugin reads 0 (off); write 1 for on, "
      "0 for off\n"
      "  line 8: Message05 is 700 bytes long: the plugin keeps only its first 599\n",
      "site A  notice       " + std::string(599, 'x') + "\n",
      "site A  notice       {item name} ; locked\n", "  QuestItemOverrideKey = 0x0\n",
      "  ShowMessageBox = 0\n  PickRandomMessage = 1\n  Random Messages Loaded: 1\n"},
     {"PickRandomMessage is on, but"},
     ""},
    {"WarnsAboutKeyCodesThatAreNoKey",
     Game::SettingsFile,
     "[Main]\nQuestItemOverrideKey=0x100\n",
     {"--key"},
     0,
     {"  line 2: QuestItemOverrideKey \"0x100\" is no virtual-key code (they run from 0x01 to "
      "0xFE): no such key is ever down, so the override never happens\n",
      // Holding every key there is changes nothing, as the warning says.
      "site A  notice       Brass Key locked by: The Lost Archive\n"},
     {"  override     "},
     ""},
    {"WarnsAboutRandomChoiceWithoutMessages",
     Game::SettingsFile,
     "[Main]\nPickRandomMessage=1\nQuestItemOverrideKey=0121\n[Random Messages]\nMessage01=\n",
     {},
     0,
     {"  line 2: PickRandomMessage is on, but [Random Messages] holds no message from Message01 "
      "to Message99: the plugin logs an error and uses Message\n"
      "  line 3: QuestItemOverrideKey \"0121\" starts with 0, so it is read as an octal number: "
      "81 (0x51)\n",
      "  load\n  ERROR: Unable to load messages! Setting PickRandomMessage = 0!\n",
      "  QuestItemOverrideKey = 0x51\n", "  PickRandomMessage = 0\n"},
     {},
     ""},
    {"FailsWithoutThePlugin",
     Game::NoSettingsFile,
     "",
     {"--dll", "Z:\\nowhere\\tamsorrel.dll"},
     2,
     {},
     {},
     "tamsorrel-preview: no plugin at Z:\\nowhere\\tamsorrel.dll"},
    {"FailsOnADllThatIsNoPlugin",
     Game::NoSettingsFile,
     "",
     {"--dll", "C:\\windows\\system32\\version.dll"},
     2,
     {},
     {},
     "is no SKSE plugin: it exports no SKSEPlugin_Query and SKSEPlugin_Load"},
    {"FailsWithoutTheGameFolder",
     Game::NoGameFolder,
     "",
     {},
     2,
     {},
     {},
     "tamsorrel-preview: there is no game folder "},
    {"FailsOnASettingsFileItCannotRead",
     Game::SettingsFileIsAFolder,
     "",
     {},
     2,
     {},
     {},
     "tamsorrel.ini is a folder, not a settings file"},
};

void PrintTo(const PreviewCase& c, std::ostream* out) {
    *out << c.name;
}

class Preview : public testing::TestWithParam<PreviewCase> {};

TEST_P(Preview, ShowsWhatThePlayerSeesAndWarns) {
    const PreviewCase& c = GetParam();
    const std::string folder = FreshFolder();
    const std::string game = Join(folder, "game");
    const std::string settings = Join(game, "Data\\SKSE\\Plugins\\tamsorrel.ini");
    if (c.game == Game::SettingsFile) {
        WriteFile(settings, c.settings);
    } else if (c.game == Game::SettingsFileIsAFolder) {
        CreateDirectoryA(game.c_str(), nullptr);
        WriteFile(Join(settings, "inside"), "");
    } else if (c.game == Game::NoSettingsFile) {
        CreateDirectoryA(game.c_str(), nullptr);
        CreateDirectoryA(Join(game, "Data").c_str(), nullptr);
    }
    std::vector<std::string> arguments{game};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());

    const PreviewRun run = RunPreview(Join(folder, "preview"), arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    EXPECT_EQ(MissingInOrder(run.out, c.out), "") << run.out;
    for (const std::string& absent : c.absent) {
        EXPECT_EQ(run.out.find(absent), std::string::npos) << absent << "\n" << run.out;
    }
    if (c.err.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    if (c.game != Game::NoGameFolder) {
        // Nothing is written into the game folder.
        EXPECT_FALSE(FileExists(Join(game, "Documents")));
        EXPECT_FALSE(FileExists(Join(game, "My Games")));
    }
}

INSTANTIATE_TEST_SUITE_P(SettingsFiles, Preview, testing::ValuesIn(Cases),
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
    const std::string folder = FreshFolder();
    const std::string shipped = Join(folder, "shipped"), none = Join(folder, "none");
    WriteFile(Join(shipped, "Data\\SKSE\\Plugins\\tamsorrel.ini"), ReadFile(TAMSORREL_SHIPPED_INI));
    CreateDirectoryA(none.c_str(), nullptr);
    CreateDirectoryA(Join(none, "Data").c_str(), nullptr);

    const PreviewRun withFile = RunPreview(shipped + "-preview", {shipped});
    const PreviewRun withoutFile = RunPreview(none + "-preview", {none});
    ASSERT_EQ(withFile.exitCode, 0u) << withFile.out << withFile.err;
    ASSERT_EQ(withoutFile.exitCode, 0u) << withoutFile.out << withoutFile.err;
    EXPECT_NE(withFile.out.find("settings file: Data\\SKSE\\Plugins\\tamsorrel.ini\n"),
              std::string::npos);
    EXPECT_NE(withFile.out.find("No warnings about the settings file."), std::string::npos)
        << withFile.out;
    EXPECT_NE(withoutFile.out.find("  == Settings ==\n"), std::string::npos) << withoutFile.out;
    EXPECT_EQ(FromThePlayersView(withFile.out), FromThePlayersView(withoutFile.out));
}

} // namespace
