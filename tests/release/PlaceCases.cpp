// The preview's cases about places: the folders and files a mod author names, where the settings
// file lies (and where it lies by mistake), shortcuts, and folders in any language or too deep.
#include "PreviewCaseParts.h"
#include "PreviewCases.h"

namespace preview_cases {

namespace {

// The places a mod author keeps the file in, and folders beyond the code page.
std::vector<PreviewCase> FolderCases() {
    // The Data folder and the mod folder are announced with the same words, so only the path
    // fragment, \Data\SKSE or \mod\SKSE, tells those two cases apart. The value of
    // QuestItemOverrideKey shows whether the file was read: 0x51 comes from OverrideKeyQ, while
    // 0x0 in the case of the hidden extension is the built-in value. The last two rows set
    // gameName or tempName, which lie behind plugin, so they must repeat the defaults before them.
    // A gameName with a backslash, such as Игры\Skyrim, makes two levels below <given>.
    return {
        // The places a mod author keeps the file in.
        {"ReadsTheSettingsOfADataFolder",
         Game::DataFolder,
         "OverrideKeyQ",
         {},
         0,
         {", a Data folder or a mod folder\n", "\\Data\\SKSE\\Plugins\\tamsorrel.ini\n",
          "  QuestItemOverrideKey = 0x51\n"},
         {},
         ""},
        {"ReadsTheSettingsOfAModFolder",
         Game::ModFolder,
         "OverrideKeyQ",
         {},
         0,
         {", a Data folder or a mod folder\n", "\\mod\\SKSE\\Plugins\\tamsorrel.ini\n",
          "\\mod\\SKSE\\Plugins\\tamsorrel.dll, version ", "  QuestItemOverrideKey = 0x51\n"},
         {},
         ""},
        {"ReadsTheSettingsFileNamed",
         Game::SettingsPath,
         "OverrideKeyQ",
         {},
         0,
         {"  settings file: ", "\\mod\\SKSE\\Plugins\\tamsorrel.ini\n",
          "  QuestItemOverrideKey = 0x51\n"},
         {"  folder: "},
         ""},
        {"WarnsAboutAHiddenTxtExtension",
         Game::HiddenTxt,
         "OverrideKeyQ",
         {},
         0,
         {"settings file: none at ",
          OneWarning(
              "there is no tamsorrel.ini, but a tamsorrel.ini.txt, which Windows shows as "
              "tamsorrel.ini when it hides extensions: the plugin never reads it; rename it to "
              "tamsorrel.ini")[0],
          "  QuestItemOverrideKey = 0x0\n"},
         {},
         ""},
        {"RunsWithATemporaryFolderOutsideTheCodePage",
         Game::GameFolder,
         "OverrideKeyQ",
         {},
         0,
         {"  QuestItemOverrideKey = 0x51\n"},
         {},
         "",
         Plugin::FromTheModArchive,
         "game",
         "Дмитрий"},
        {"RunsOnAGameFolderOutsideTheCodePage",
         Game::GameFolder,
         "OverrideKeyQ",
         {},
         0,
         {"  folder:        <given>\\Игры\\Skyrim, a game folder\n",
          "  settings file: <given>\\Игры\\Skyrim\\Data\\SKSE\\Plugins\\tamsorrel.ini\n",
          "  plugin:        <given>\\Игры\\Skyrim\\Data\\SKSE\\Plugins\\tamsorrel.dll, version ",
          "  QuestItemOverrideKey = 0x51\n"},
         {},
         "",
         Plugin::FromTheModArchive,
         "Игры\\Skyrim"},
    };
}

// Scratch folders that cannot be made, the plugin given as the file, shortcuts.
std::vector<PreviewCase> FailingPlaceCases() {
    // These rows expect exit code 2 and leave out empty, since the reason goes into err. Where the
    // message holds a path that varies from run to run, err has only the fixed part before or
    // after it. The first row reaches its failure with makeTemp false, so the folder named by
    // tempName is not there. The second makes the temporary folder's path 215 characters long: a
    // backslash and Documents\My Games\Skyrim\SKSE\tamsorrel.log, the log as BuiltInLog names it,
    // add 45, which gives 260 and passes 259 even before a scratch folder's own name is counted.
    return {
        {"FailsWhenItCannotMakeItsScratchFolder",
         Game::GameFolder,
         "OverrideKeyQ",
         {},
         2,
         {},
         {},
         "tamsorrel-preview: cannot make a scratch folder in the temporary folder ",
         Plugin::FromTheModArchive,
         "game",
         "no such folder",
         Quoting::InQuotes,
         false},
        // The log's path would pass the 259 characters that the plugin's path of it may have.
        {"FailsWhenTheTemporaryFolderIsTooDeepForThePlugin",
         Game::GameFolder,
         "OverrideKeyQ",
         {},
         2,
         {},
         {},
         " has a path too long for the plugin's files: set TMP and TEMP to a folder such as "
         "C:\\Temp\n",
         Plugin::FromTheModArchive,
         "game",
         "",
         Quoting::InQuotes,
         true,
         215},
        {"FailsOnThePluginGivenAsTheSettingsFile",
         Game::PluginAsSettings,
         "",
         {},
         2,
         {},
         {},
         "tamsorrel-preview: <given>\\game\\Data\\SKSE\\Plugins\\tamsorrel.dll is a program file "
         "(a "
         "DLL), not the settings file: name the settings file, "
         "<given>\\game\\Data\\SKSE\\Plugins\\tamsorrel.ini, or the folder that holds it\n"},
        // A shortcut dropped onto the preview, as from the desktop.
        {"NamesAShortcutWithTheFolderToGive",
         Game::Shortcut,
         "OnlyTheMainSection",
         {},
         2,
         {},
         {},
         "tamsorrel-preview: <given>\\Skyrim.lnk is a shortcut (to <given>\\game\\TESV.exe), "
         "which the preview does not follow: name <given>\\game instead\n"},
        {"NamesAShortcutThatLeadsNowhere",
         Game::BrokenShortcut,
         "OnlyTheMainSection",
         {},
         2,
         {},
         {},
         "tamsorrel-preview: <given>\\Skyrim.lnk is a shortcut, which the preview does not follow: "
         "name the folder that it leads to instead (its Properties show it as the Target)\n"},
    };
}

// A settings file put where the game never reads it.
std::vector<PreviewCase> MisplacedFileCases() {
    // A misplaced file is a warning and no failure, so the exit code stays 0. The value at the end
    // of out tells what the plugin got. In the first two rows it is 0x0, although the misplaced
    // file sets 0x51, because nothing was read from it. In the third it is 0x51, because the
    // preview shows a mod folder that is one level too deep as if the file had been moved.
    return {
        {"NamesASettingsFileInTheGameFolder",
         Game::SettingsInGameFolder,
         "OverrideKeyQ",
         {},
         0,
         {"settings file: none at ",
          OneWarning("<given>\\game\\tamsorrel.ini is never read: the game reads only "
                     "<given>\\game\\Data\\SKSE\\Plugins\\tamsorrel.ini; move it there")[0],
          "  QuestItemOverrideKey = 0x0\n"},
         {},
         ""},
        {"NamesASettingsFileInTheDataFolder",
         Game::SettingsInData,
         "OverrideKeyQ",
         {},
         0,
         {OneWarning("<given>\\game\\Data\\tamsorrel.ini is never read: the game reads only "
                     "<given>\\game\\Data\\SKSE\\Plugins\\tamsorrel.ini; move it there")[0],
          "  QuestItemOverrideKey = 0x0\n"},
         {},
         ""},
        {"NamesAModFolderOneLevelTooDeep",
         Game::ModFolderTooDeep,
         "OverrideKeyQ",
         {},
         0,
         {"  folder:        <given>\\mod, a mod folder\n",
          OneWarning(
              "this mod folder holds Data\\SKSE\\Plugins, one level too deep: a mod manager "
              "puts what a mod folder holds into the game's Data folder, so the game would "
              "look for Data\\Data\\SKSE\\Plugins\\tamsorrel.ini and never read it; move the "
              "SKSE folder out of Data, so that the file is "
              "<given>\\mod\\SKSE\\Plugins\\tamsorrel.ini. What follows shows it as if it "
              "were there")[0],
          "  QuestItemOverrideKey = 0x51\n"},
         {},
         ""},
    };
}

} // namespace

// Called once the tables of players, keys, sections and encodings have been gathered, so its cases
// follow theirs in PreviewCases. It returns a new vector by value, which Gathered may empty by
// moving the cases out without harm to a later call.
std::vector<PreviewCase> PlaceCases() {
    // The order here is the order of the cases: six on folders, five on failures, three on
    // misplaced files. It carries no dependency, as a row describes its own places and takes
    // nothing from the row before it.
    return Gathered({FolderCases, FailingPlaceCases, MisplacedFileCases});
}

} // namespace preview_cases
