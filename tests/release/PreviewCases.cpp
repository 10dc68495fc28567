// The table of the preview's cases; PreviewTest.cpp runs each in a test of its own.
#include "PreviewCases.h"

#include "PreviewCaseParts.h"
#include "UnixPaths.h"

namespace preview_cases {

namespace {

const std::string BuiltInLog =
    "The plugin's log, Documents\\My Games\\Skyrim\\SKSE\\tamsorrel.log:\n"
    "  query\n  load\n  == Settings ==\n"
    "  Message = '{item name} locked by: {quest name}'\n"
    "  FallbackMessage = 'Quest Item!'\n"
    "  QuestItemOverrideKey = 0x0\n  DetailedLog = 0\n"
    "  ShowMessageBox = 0\n  PickRandomMessage = 0\n"
    "  ==============\n  done\n\n";

// The fix that the warnings about encodings give.
const std::string SaveAsAnsi = "Save the file as ANSI (in Notepad: Save as, Encoding \"ANSI\"), in "
                               "the code page of the game's language";

// Why a run under Wine reads the file otherwise, for a file that starts with a UTF-8 mark.
const std::string WineSkipsTheMark =
    "  line 1: Wine skips the UTF-8 byte-order mark and decodes the file as UTF-8; Windows reads "
    "the mark as part of line 1 and the file byte by byte\n";

// The code pages of the game's languages, as the notes about texts beyond ASCII name them.
const std::string Cp1250 = "1250 (Polish, Czech)", Cp1251 = "1251 (Russian)",
                  Cp1252 = "1252 (English, French, German, Italian, Spanish)",
                  Cp932 = "932 (Japanese)";

// The start of what a run under Wine says when Wine reads the file otherwise, and the line above
// what the player sees then.
const std::string WineReadsOtherwise =
    "This preview runs under Wine, whose reader reads the file otherwise than Windows' here:\n";
const std::string WindowsReadingBelow =
    "\nBelow is Windows' reading, the game's: the plugin ran on the settings as Windows reads "
    "them, because Wine's reader, on which this preview runs, reads them otherwise.\n";

} // namespace

void PrintTo(const PreviewCase& c, std::ostream* out) {
    *out << c.name;
}

namespace {

const std::vector<PreviewCase> PlaceAndFileCases = {
    {"BuiltInValuesWithoutSettingsFile",
     Game::NoSettingsFile,
     "",
     {},
     0,
     std::vector<std::string>{"tamsorrel preview ", ", a game folder\n", "settings file: none at ",
                              ", so the plugin uses its built-in values",
                              "\\SKSE\\Plugins\\tamsorrel.dll, version ", "1. \"Brass Key\""} +
         BothSites("notice       Brass Key locked by: The Lost Archive\n") +
         BothSites("notice       Torn Map locked by: TornMapQuest\n") +
         BothSites("notice       (item) locked by: A Gift for the Jarl\n") +
         std::vector<std::string>{"4. \"Iron Dagger\""} + BothSites("notice       Quest Item!\n") +
         std::vector<std::string>{BuiltInLog},
     {"Warnings", "\r"},
     ""},
    {"EveryPlaceholderInAMessageBox",
     Game::GameFolder,
     "EveryPlaceholderInAMessageBox",
     {},
     0,
     std::vector<std::string>{"No warnings about the settings file."} +
         BothSites("message box  Brass Key [0005B1A0]\n"
                   "                            The Lost Archive / LostArchiveQuest [0002D3E4]\n") +
         BothSites("message box  Torn Map [0005B1A1]\n"
                   "                            TornMapQuest / TornMapQuest [0002D3E5]\n") +
         BothSites("message box  (item) [0005B1A2]\n") + BothSites("message box  Quest Item!\n") +
         std::vector<std::string>{"  ShowMessageBox = 1\n",
                                  "  Item: 0005B1A0 'Brass Key'  Quest: 0002D3E4 "
                                  "LostArchiveQuest 'The Lost Archive'\n"},
     {"notice "},
     ""},
    {"HeldOverrideKeyLetsTheActionGoAhead",
     Game::GameFolder,
     "OverrideKeyQ",
     {"--key"},
     0,
     std::vector<std::string>{"override key:  0x51, the Q key, held (--key)\n",
                              "1. \"Brass Key\""} +
         BothSites(
             "override     0x51, the Q key, held: the action goes ahead, nothing is shown\n") +
         std::vector<std::string>{"4. \"Iron Dagger\""} +
         BothSites("override     0x51, the Q key, held: the action goes ahead, nothing is shown\n"),
     {"notice ", "message box "},
     ""},
    {"OverrideKeyNotHeld",
     Game::GameFolder,
     "OverrideKeyQ",
     {},
     0,
     std::vector<std::string>{"override key:  0x51, the Q key, not held (--key holds it)\n"} +
         BothSites("notice       Brass Key locked by: The Lost Archive\n") +
         std::vector<std::string>{"  QuestItemOverrideKey = 0x51\n"},
     {"  override     "},
     ""},
    {"KeyWithoutOverrideKeyChangesNothing",
     Game::GameFolder,
     "OnlyTheMainSection",
     {"--key"},
     0,
     std::vector<std::string>{
         "override key:  none (QuestItemOverrideKey is 0), so --key holds nothing\n"} +
         BothSites("notice       Brass Key locked by: The Lost Archive\n") +
         std::vector<std::string>{"--key changes nothing: QuestItemOverrideKey is 0"},
     {"  override     "},
     ""},
    {"WarnsAboutKeysAndSectionsThePluginNeverReads",
     Game::GameFolder,
     "KeysAndSectionsThePluginNeverReads",
     {},
     0,
     {"Warnings about the settings file:\n"
      "  line 2: unknown key Mesage in [Main]: the plugin ignores it (did you mean Message?)\n"
      "  line 4: Message is given again: the plugin reads it from line 3 only\n"
      "  line 5: Message01 belongs in [Random Messages]: in [Main] the plugin ignores it\n"
      "  line 6: [Main] is given again: the plugin reads only the one on line 1, never the "
      "keys "
      "below this one\n"
      "  line 9: Message1 is never read: pool keys have two digits, write Message01\n"
      "  line 10: Message100 is never read: the plugin reads Message01 to Message99 only\n"
      "  line 11: unknown section [Random Mesages]: the plugin reads only [Main] and [Random "
      "Messages] (did you mean [Random Messages]?)\n\n",
      // What the warnings say is what the plugin did.
      "site A  notice       first\n", "site A  notice       Quest Item!\n",
      "  Message = 'first'\n  FallbackMessage = 'Quest Item!'\n"},
     {},
     ""},
    {"WarnsAboutValuesThePluginTakesSilently",
     Game::GameFolder,
     "ValuesThePluginTakesSilently",
     {},
     0,
     {"  line 2: {Item Name} in Message is shown as written: placeholders must match exactly, "
      "write {item name}\n"
      "  line 2: {quest  name} in Message is shown as written: placeholders must match "
      "exactly, "
      "write {quest name}\n"
      "  line 3: {item name} in FallbackMessage is shown as written: placeholders are replaced "
      "only in Message and in [Random Messages]\n"
      "  line 3: the ; in FallbackMessage starts no comment: everything after the = is part of "
      "the text\n"
      "  line 4: QuestItemOverrideKey \"Q\" is no number: the plugin reads 0, no override key; "
      "the code of the key Q is 0x51\n"
      "  line 5: ShowMessageBox \"true\" is no number: the plugin reads 0 (off); write 1 for "
      "on, "
      "0 for off\n"
      "  line 8: Message05 is 700 bytes long: the plugin keeps only its first 599\n",
      "Message05  " + std::string(599, 'x') + "\n", "site A  notice       {item name} ; locked\n",
      "  QuestItemOverrideKey = 0x0\n",
      "  ShowMessageBox = 0\n  PickRandomMessage = 1\n  Random Messages Loaded: 1\n"},
     {"PickRandomMessage is on, but"},
     ""},
    {"WarnsAboutKeyCodesThatAreNoKey",
     Game::GameFolder,
     "KeyCodeOfNoKey",
     {"--key"},
     0,
     {"override key:  0x100, which no key has: never held, not even with --key\n",
      "  line 2: QuestItemOverrideKey \"0x100\" is no virtual-key code (they run from 0x01 to "
      "0xFE): no such key is ever down, so the override never happens\n",
      // Holding every key there is changes nothing, as the warning says.
      "site A  notice       Brass Key locked by: The Lost Archive\n",
      "  --key holds nothing: QuestItemOverrideKey is 0x100, which no key has, so no player "
      "can "
      "hold it.\n"},
     {"  override     "},
     ""},
    {"WarnsAboutRandomChoiceWithoutMessages",
     Game::GameFolder,
     "RandomChoiceWithoutMessages",
     {},
     0,
     {"  line 2: PickRandomMessage is on, but [Random Messages] holds no message from "
      "Message01 "
      "to Message99: the plugin logs an error and uses Message\n"
      "  line 3: QuestItemOverrideKey \"0121\" starts with 0, so it is read as an octal "
      "number: "
      "81 (0x51, the Q key)\n",
      "  load\n  ERROR: Unable to load messages! Setting PickRandomMessage = 0!\n",
      "  QuestItemOverrideKey = 0x51\n", "  PickRandomMessage = 0\n"},
     {},
     ""},
    {"WarnsAboutHashLines",
     Game::GameFolder,
     "HashLines",
     {},
     0,
     {"  line 2: # starts no comment, only ; does: the plugin takes this line for a key "
      "(#Message) and ignores it; start it with ; instead\n"
      "  line 3: # starts no comment, only ; does: the plugin takes this line for nothing and "
      "ignores it; start it with ; instead\n\n",
      "site A  notice       kept\n"},
     {"unknown key"},
     ""},
    {"WarnsAboutPlaceholdersNearlyRight",
     Game::GameFolder,
     "PlaceholderNearMisses",
     {},
     0,
     {"  line 2: {quest_name} in Message is shown as written: placeholders must match exactly, "
      "write {quest name}\n"
      "  line 2: {Quest Name} in Message is shown as written: placeholders must match exactly, "
      "write {quest name}\n"
      "  line 2: {item formID} in Message is shown as written: placeholders must match "
      "exactly, "
      "write {item formid}\n"
      "  line 2: {qeust name} in Message is no placeholder and is shown as written (did you "
      "mean "
      "{quest name}?)\n"
      "  line 2: {quest name in Message has no closing }: it is shown as written; write "
      "{quest name}\n\n"},
     {},
     ""},
    {"WarnsAboutAnEmptyMessage",
     Game::GameFolder,
     "EmptyMessage",
     {},
     0,
     {"  line 2: Message is empty: the player sees an empty text; remove the line for the "
      "built-in one\n"
      "  line 3: FallbackMessage is empty: the player sees an empty text; remove the line for "
      "the built-in one\n\n",
      "site A  notice       (an empty text)\n"},
     {},
     ""},
    {"TellsTheCodeOfAKeyGivenByName",
     Game::GameFolder,
     "KeysByName",
     {},
     0,
     OneWarning("line 2: QuestItemOverrideKey \"LShift\" is no number: the plugin reads 0, no "
                "override key; the code of the key LShift is 0xA0"),
     {},
     ""},
    {"TellsTheCodeOfAFunctionKeyGivenByName",
     Game::GameFolder,
     "KeyByFunctionKeyName",
     {},
     0,
     OneWarning("line 2: QuestItemOverrideKey \"F1\" is no number: the plugin reads 0, no override "
                "key; the code of the key F1 is 0x70"),
     {},
     ""},
    {"WarnsAboutAKeyWithoutEqualsSign",
     Game::GameFolder,
     "LineWithoutEquals",
     {},
     0,
     {"  line 2: Message has no =: the plugin reads no value for it and keeps its built-in "
      "value, "
      "whatever a later Message says\n"
      "  line 3: Message is given again: the plugin reads it from line 2 only\n\n",
      "site A  notice       Brass Key locked by: The Lost Archive\n",
      "  FallbackMessage = 'read'\n"},
     {},
     ""},
    // Windows reads the mark into line 1; the run under Wine does not, and the preview says so.
    {"WarnsAboutAUtf8MarkBeforeTheSection",
     Game::GameFolder,
     "Utf8MarkBeforeTheSection",
     {},
     0,
     {"tamsorrel.ini (UTF-8 with byte-order mark)\n",
      "Warnings about the settings file:\n  line 1: the file starts with a UTF-8 byte-order "
      "mark, "
      "which the game reads as part of this line: to the game [Main] is no section header, so "
      "it "
      "never reads the keys below it. " +
          SaveAsAnsi + "\n\n",
      WineReadsOtherwise + WineSkipsTheMark +
          "The game, on Windows, reads otherwise:\n"
          "  Message = '{item name} locked by: {quest name}'\n  ShowMessageBox = 0\n",
      WindowsReadingBelow, "site A  notice       Brass Key locked by: The Lost Archive\n",
      BuiltInLog},
     {"key outside any section", "neither a section", "hidden by the mark"},
     ""},
    {"TellsHowTheGameReadsUtf8AfterTheMark",
     Game::GameFolder,
     "Utf8MarkBeforeAComment",
     {},
     0,
     {"Warnings about the settings file:\n  line 1: the file starts with a UTF-8 byte-order "
      "mark, "
      "which the game reads as three characters in front of this line, and the file is UTF-8, "
      "whose letters beyond ASCII the game shows wrong. " +
          SaveAsAnsi +
          "\n  line 3: Message holds UTF-8, which the game shows byte by byte in its code "
          "page: "
          "\"cafÃ© {item name}\" where \"café {item name}\" was meant. " +
          SaveAsAnsi + "\n  line 3: Message reads as shown only in code page " + Cp1252 +
          ": the game's players in code page " + Cp1250 + " see \"cafĂ© {item name}\", in " +
          Cp1251 + " \"cafГ© {item name}\", in " + Cp932 + " \"cafﾃｩ {item name}\"\n\n",
      WineSkipsTheMark + "The game, on Windows, reads otherwise:\n"
                         "  Message = 'cafÃ© {item name}'\n",
      WindowsReadingBelow, "site A  notice       cafÃ© Brass Key\n",
      "  Message = 'cafÃ© {item name}'\n"},
     {},
     ""},
    {"ReadsUtf16AndWarnsOnlyAboutWhatIsWrong",
     Game::GameFolder,
     "Utf16WithMark",
     {},
     0,
     {"tamsorrel.ini (UTF-16)\n",
      "Warnings about the settings file:\n"
      "  line 3: Message reads as shown only in code pages " +
          Cp1250 + " and " + Cp1252 + ": the game's players in code page " + Cp1251 +
          " see \"Йpйe: {item name} Ђ\", in " + Cp932 +
          " \"ﾉp馥: {item name} \u0080\"\n"
          "  line 4: FallbackMessage holds characters that code page 1252, Windows' ANSI code "
          "page "
          "here, has no place for, so the plugin gets others for them: U+0416 as ?\n"
          "  line 4: FallbackMessage reads as shown only in code pages " +
          Cp1250 + " and " + Cp1252 + ": the game's players in code page " + Cp1251 +
          " see \"Verrouillй ?\", in " + Cp932 +
          " \"Verrouill・?\"\n"
          "  line 8: Message01 reads as shown only in code pages " +
          Cp1250 + ", " + Cp1251 + " and " + Cp1252 + ": the game's players in code page " + Cp932 +
          " see \"ｫ{quest name}ｻ\"\n\n",
      "message box  Message01  «The Lost Archive»\n",
      "  Message = 'Épée: {item name} €'\n  FallbackMessage = 'Verrouillé ?'\n"},
     {"otherwise"},
     ""},
    {"ShowsEveryMessageOfThePool",
     Game::GameFolder,
     "RandomMessages",
     {},
     0,
     {"PickRandomMessage is on: at each refusal the game picks one of the 3 messages of "
      "[Random "
      "Messages] at random. Each is shown here.\n",
      "  1. \"Brass Key\"",
      "       site A  message box  Message01  Brass Key belongs to The Lost Archive.\n"
      "                            Message02  Keep the Brass Key.\n"
      "                            Message03   Not now: The Lost Archive\n"
      "                                       still needs the Brass Key. \n"
      "       site B  message box  Message01  Brass Key belongs to The Lost Archive.\n",
      "  4. \"Iron Dagger\" [0005B1A3], held by no quest\n"
      "       site A  message box  Quest Item!\n",
      "  Random Messages Loaded: 3\n"},
     {},
     ""},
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
      OneWarning("there is no tamsorrel.ini, but a tamsorrel.ini.txt, which Windows shows as "
                 "tamsorrel.ini when it hides extensions: the plugin never reads it; rename it to "
                 "tamsorrel.ini")[0],
      "  QuestItemOverrideKey = 0x0\n"},
     {},
     ""},
    // Files that are no settings files: one warning, and the plugin runs.
    {"WarnsOnceAboutABinaryFile",
     Game::GameFolder,
     "BinaryGarbage",
     {},
     0,
     OneWarning("the file holds NUL bytes, as no text file does: is it the settings file? The "
                "plugin reads what it can of it (see its log below)"),
     {},
     ""},
    {"WarnsOnceAboutAFileWithoutSections",
     Game::GameFolder,
     "ProseAndNoSettings",
     {},
     0,
     OneWarning("the file holds no section header such as [Main]: the plugin reads nothing from "
                "it") +
         std::vector<std::string>{BuiltInLog},
     {},
     ""},
    // The command line.
    {"PrintsItsUsageOnRequest",
     Game::GameFolder,
     "OnlyTheMainSection",
     {"--help"},
     0,
     {"usage: tamsorrel-preview <folder or file> [--key] [--dll <tamsorrel.dll>]\n", "--key",
      "--help"},
     {"tamsorrel preview "},
     ""},
    {"NamesAnUnknownOption",
     Game::GameFolder,
     "OnlyTheMainSection",
     {"--keys"},
     2,
     {},
     {},
     "tamsorrel-preview: unknown option --keys\nusage: tamsorrel-preview"},
    {"FailsWithoutThePlugin",
     Game::NoSettingsFile,
     "",
     {"--dll", "Z:\\nowhere\\tamsorrel.dll"},
     2,
     {},
     {},
     "tamsorrel-preview: no plugin at Z:\\nowhere\\tamsorrel.dll\n"},
    {"FailsOnADllThatIsNoPlugin",
     Game::NoSettingsFile,
     "",
     {"--dll", "C:\\windows\\system32\\version.dll"},
     2,
     {},
     {},
     "is no SKSE plugin: it exports no SKSEPlugin_Query and SKSEPlugin_Load"},
    {"FailsOnADllThatIsNoDll",
     Game::NoSettingsFile,
     "",
     {"--dll", sim::ShortPath(TAMSORREL_SHIPPED_INI)},
     2,
     {},
     {},
     "tamsorrel.ini is no DLL: it is no Windows program file at all; name tamsorrel.dll with "
     "--dll\n"},
    {"FailsOnAProgramGivenAsDll",
     Game::NoSettingsFile,
     "",
     {"--dll", "C:\\windows\\system32\\cmd.exe"},
     2,
     {},
     {},
     "cmd.exe is a program, not a DLL; name tamsorrel.dll with --dll\n"},
    {"FailsWithoutTheGameFolder",
     Game::NoGameFolder,
     "",
     {},
     2,
     {},
     {},
     "tamsorrel-preview: there is no file or folder "},
    {"FailsOnASettingsFileItCannotRead",
     Game::SettingsFileIsAFolder,
     "",
     {},
     2,
     {},
     {},
     "tamsorrel.ini is a folder, not a settings file"},
    // A DLL for another machine is named as such before the preview tries to load it.
    {"FailsOnA64BitDll",
     Game::NoSettingsFile,
     "",
     {},
     2,
     {},
     {},
     "tamsorrel-preview: <given>\\game\\Data\\SKSE\\Plugins\\tamsorrel.dll is a 64-bit DLL: "
     "tamsorrel is a 32-bit DLL, for the 32-bit Skyrim; name tamsorrel.dll with --dll\n",
     Plugin::SixtyFourBit},
    // A plugin that refuses to run: the preview says which call refused and shows what it
    // printed.
    {"ExitsWith1WhenTheQueryRefuses",
     Game::GameFolder,
     "OnlyTheMainSection",
     {},
     1,
     {"The plugin refused to run (SKSEPlugin_Query returned false): its log tells why.\n",
      "\nThe plugin opened no log file; it printed:\n  query\n"},
     {"What the player sees", "  load\n"},
     "",
     Plugin::RefusingQuery},
    {"ExitsWith1WhenTheLoadRefuses",
     Game::GameFolder,
     "OnlyTheMainSection",
     {},
     1,
     {"The plugin refused to run (SKSEPlugin_Load returned false): its log tells why.\n",
      "\nThe plugin opened no log file; it printed:\n  query\n  load\n"},
     {"What the player sees"},
     "",
     Plugin::RefusingLoad},
    // What the player sees as the game reads the file: encodings, key codes, many warnings of
    // one kind, Windows' reader.
    //
    // What the game shows of texts in another encoding than its code page.
    {"WarnsAboutUtf8Texts",
     Game::GameFolder,
     "Utf8WithoutMark",
     {},
     0,
     {"Warnings about the settings file:\n"
      "  line 2: Message holds UTF-8, which the game shows byte by byte in its code page: "
      "\"SchlÃ¼ssel: {quest name}\" where \"Schlüssel: {quest name}\" was meant. " +
          SaveAsAnsi + "\n  line 2: Message reads as shown only in code page " + Cp1252 +
          ": the game's players in code page " + Cp1250 + " see \"SchlĂĽssel: {quest name}\", in " +
          Cp1251 + " \"SchlГјssel: {quest name}\", in " + Cp932 +
          " \"Schlﾃｼssel: {quest name}\""
          "\n  line 3: FallbackMessage holds UTF-8, which the game shows byte by byte in its "
          "code "
          "page: \"Quest â€“ item\" where \"Quest – item\" was meant. " +
          SaveAsAnsi + "\n  line 3: FallbackMessage reads as shown only in code pages " + Cp1250 +
          " and " + Cp1252 + ": the game's players in code page " + Cp1251 +
          " see \"Quest вЂ“ item\", in " + Cp932 + " \"Quest 窶・item\"" +
          "\n  line 6: Message01 may be UTF-8: the game shows \"ÐšÐ»ÑŽÑ‡ {quest name}\"; as "
          "UTF-8 its bytes would read \"<U+041A><U+043B><U+044E><U+0447> {quest name}\", which "
          "code page 1252, Windows' ANSI code page here, cannot show in full, so the game's "
          "reading may well be the one meant\n  line 6: Message01 reads as shown only in code "
          "page " +
          Cp1252 + ": the game's players in code page " + Cp1250 +
          " see \"ĐšĐ»ŃŽŃ‡ {quest name}\", in " + Cp1251 + " \"РљР»СЋС‡ {quest name}\", in " +
          Cp932 +
          " \"ﾐ墟ｻﾑ紗・{quest name}\"\n  line 7: Message02 reads as shown only in code pages " +
          Cp1250 + " and " + Cp1252 + ": the game's players in code page " + Cp1251 +
          " see \"cafй is ANSI\", in " + Cp932 +
          " \"caf・is ANSI\""
          "\n  line 8: Message03 holds UTF-8, which the game shows byte by byte in its code "
          "page: "
          "\"...ld archive, its SchlÃ¼ssel, stays with you until {quest name...\" "
          "where \"...ld archive, its Schlüssel, stays with you until {quest name...\" "
          "was meant. " +
          SaveAsAnsi + "\n  line 8: Message03 reads as shown only in code page " + Cp1252 +
          ": the game's players in code page " + Cp1250 +
          " see \"The brass key of the old archive, its SchlĂĽssel, stays with you until "
          "{quest "
          "name} ends.\", in " +
          Cp1251 +
          " \"The brass key of the old archive, its SchlГјssel, stays with you until {quest "
          "name} ends.\", in " +
          Cp932 +
          " \"The brass key of the old archive, its Schlﾃｼssel, stays with you until {quest "
          "name} ends.\"\n\n",
      "site A  notice       Quest â€“ item\n"},
     {"Message02 holds"},
     ""},
    {"NamesAUtf16FileWithoutMark",
     Game::GameFolder,
     "Utf16WithoutMark",
     {},
     0,
     OneWarning("the file is saved as UTF-16 without a byte-order mark: Windows reads it byte by "
                "byte, every second byte is a NUL to it, and the game reads none of its keys. " +
                SaveAsAnsi) +
         std::vector<std::string>{BuiltInLog},
     {WineReadsOtherwise},
     ""},
    // Key codes that are no key, or no good one, named with their keys.
    {"WarnsThatADirectInputCodeIsNoKey",
     Game::GameFolder,
     "OverrideKeyAsDirectInputCode",
     {"--key"},
     0,
     {"override key:  0x2A, which no key has: never held, not even with --key\n",
      OneWarning("line 2: QuestItemOverrideKey \"42\" is read as a decimal number: 0x2A, which no "
                 "key has: it is never down, so the override never happens; as a DirectInput "
                 "code (the game's mod menus show those), 42 is the Left Shift key, whose "
                 "Windows code is 0xA0; meant as hexadecimal, for the B key write 0x42")[0],
      "site A  notice       Brass Key locked by: The Lost Archive\n",
      "  --key holds nothing: QuestItemOverrideKey is 0x2A, which no key has, so no player can "
      "hold it.\n"},
     {"  override     "},
     ""},
    {"WarnsThatADecimalNumberIsNoLetter",
     Game::GameFolder,
     "OverrideKeyInDecimal",
     {"--key"},
     0,
     std::vector<std::string>{
         "override key:  0x33, the 3 key, held (--key)\n",
         OneWarning("line 2: QuestItemOverrideKey \"51\" is read as a decimal number: 0x33, the "
                    "3 key; as a DirectInput code (the game's mod menus show those), 51 is the , "
                    "key, whose Windows code is 0xBC; meant as hexadecimal, for the Q key write "
                    "0x51")[0]} +
         BothSites("override     0x33, the 3 key, held: the action goes ahead, nothing is shown\n"),
     {},
     ""},
    {"WarnsThatTheKeyPerformsTheRefusedActions",
     Game::GameFolder,
     "OverrideKeyLeftMouseButton",
     {},
     0,
     OneWarning("line 2: QuestItemOverrideKey \"0x01\" is 0x01, the left mouse button: the game's "
                "default controls take, drop, sell and store items with it, so it is held at "
                "every attempt, the game never refuses and quest items are never protected; "
                "choose another key"),
     {},
     ""},
    {"ManyUnknownKeysLeaveTheOtherWarnings",
     Game::GameFolder,
     "HundredUnknownKeys",
     {},
     0,
     {"  line 2: unknown key Unknown001 in [Main]: the plugin ignores it\n",
      "  line 51: unknown key Unknown050 in [Main]: the plugin ignores it\n"
      "  line 102: {Quest Name} in Message is shown as written: placeholders must match "
      "exactly, "
      "write {quest name}\n"
      "  ... and 50 more warnings about unknown keys\n\n"},
     {},
     ""},
    // The game reads as Windows reads; the run under Wine says where Wine reads otherwise.
    {"HeaderWithoutBracketHidesTheKeysBelowIt",
     Game::GameFolder,
     "HeaderWithoutBracket",
     {},
     0,
     {OneWarning("line 3: [Notes about the texts has no closing ]: the game takes it for a "
                 "section header all the same, of the unknown section [Notes about the texts], "
                 "and reads none of the keys below it, which no longer belong to [Main]; start "
                 "the line with ; to make it a comment")[0],
      WineReadsOtherwise +
          "  line 3: Wine takes a line that starts with [ and has no ] for no section header; "
          "Windows opens a section with it\n"
          "The game, on Windows, reads otherwise:\n  FallbackMessage = 'Quest Item!'\n",
      WindowsReadingBelow, "4. \"Iron Dagger\"", "site A  notice       Quest Item!\n",
      "  Message = 'read by both'\n  FallbackMessage = 'Quest Item!'\n"},
     {"hidden from the game"},
     ""},
    {"HeaderWithoutBracketStillOpensMain",
     Game::GameFolder,
     "MainWithoutBracket",
     {},
     0,
     {OneWarning("line 1: [Main has no closing ]: the game takes it for [Main] all the same; close "
                 "it with ]")[0],
      WineReadsOtherwise +
          "  line 1: Wine takes a line that starts with [ and has no ] for no section header; "
          "Windows opens a section with it\n"
          "The game, on Windows, reads otherwise:\n  ShowMessageBox = 1\n",
      WindowsReadingBelow, "site A  message box  Brass Key locked by: The Lost Archive\n",
      "  ShowMessageBox = 1\n"},
     {},
     ""},
    {"SectionNameEndsAtTheFirstBracket",
     Game::GameFolder,
     "TextBehindTheHeaders",
     {},
     0,
     {"No warnings about the settings file.\n\n" + WineReadsOtherwise +
          "  line 1: Wine ends a section's name at the last ] of the line; Windows at the "
          "first "
          "(and "
          "1 more line)\n"
          "The game, on Windows, reads otherwise:\n  Message = 'first bracket'\n"
          "  PickRandomMessage = 1\n  1 message in [Random Messages]\n"
          "    Message01 = 'in the pool'\n" +
          WindowsReadingBelow,
      "site A  notice       Message01  in the pool\n", "  Message = 'first bracket'\n",
      "  PickRandomMessage = 1\n  Random Messages Loaded: 1\n"},
     {"ERROR"},
     ""},
    {"PoolSectionNameEndsAtTheFirstBracket",
     Game::GameFolder,
     "PoolHeaderWithTwoBrackets",
     {},
     0,
     {WineReadsOtherwise +
          "  line 3: Wine ends a section's name at the last ] of the line; Windows at the "
          "first\n"
          "The game, on Windows, reads otherwise:\n"
          "  1 message in [Random Messages]\n    Message01 = 'in the pool'\n" +
          WindowsReadingBelow,
      "site A  notice       Message01  in the pool\n",
      "  PickRandomMessage = 1\n  Random Messages Loaded: 1\n"},
     {"ERROR"},
     ""},
    {"BigEndianUtf16IsNotUnderstood",
     Game::GameFolder,
     "Utf16BigEndian",
     {},
     0,
     {"tamsorrel.ini (UTF-16, big-endian)\n",
      OneWarning("the file is saved as UTF-16 big-endian (Notepad's \"UTF-16 BE\" or \"Unicode big "
                 "endian\"), which Windows does not understand: the game reads none of its keys "
                 "and uses the built-in values. " +
                 SaveAsAnsi)[0],
      WineReadsOtherwise + "  Wine reads a big-endian UTF-16 file; Windows does not understand it\n"
                           "The game, on Windows, reads otherwise:\n"
                           "  Message = '{item name} locked by: {quest name}'\n",
      WindowsReadingBelow, BuiltInLog},
     {"'BE'"},
     ""},
    {"ValueOf64KilobytesWrapsToNothing",
     Game::GameFolder,
     "ValuesOf64Kilobytes",
     {},
     0,
     {"Warnings about the settings file:\n"
      "  line 2: Message is 65536 characters long: Windows counts a value's length in 16 bits, "
      "so "
      "it hands back only 0 of them, and the player sees an empty text\n"
      "  line 3: FallbackMessage is 65540 characters long: Windows counts a value's length in "
      "16 "
      "bits, so it hands back only 4 of them\n\n",
      WineReadsOtherwise +
          "  line 2: Wine cuts a value of 65536 characters or more to the plugin's buffer; "
          "Windows takes its length modulo 65536 first (and 1 more line)\n"
          "The game, on Windows, reads otherwise:\n  Message = ''\n  FallbackMessage = "
          "'yyyy'\n",
      WindowsReadingBelow, "site A  notice       (an empty text)\n", "site A  notice       yyyy\n",
      "  Message = ''\n  FallbackMessage = 'yyyy'\n"},
     {"is empty", "xxxx"},
     ""},

    // The preview as a Windows program: the code page of what the player sees, paths in any
    // language, Windows' ways of typing a command, files where the game never reads them.
    {"ShowsTheTextsAsTheCodePageShowsThem",
     Game::GameFolder,
     "TextsInTheCodePage",
     {},
     0,
     {"  texts:         shown in code page 1252, Windows' ANSI code page here\n",
      "site A  notice       Schlüssel für The Lost Archive – 5 €\n",
      "  Message = 'Schlüssel für {quest name} – 5 €'\n"},
     {},
     ""},
    {"WarnsAboutSectionsNamedBeyondAscii",
     Game::GameFolder,
     "SectionNamesBeyondAscii",
     {},
     0,
     {"Warnings about the settings file:\n"
      "  line 3: unknown section [Notes – mine]: the plugin reads only [Main] and [Random "
      "Messages]\n"
      "  line 5: unknown section [Authorâ€™s notes]: the plugin reads only [Main] and [Random "
      "Messages]\n"
      "  line 6: [Notes – mine] is given again: the plugin reads only the one on line 3, never "
      "the keys below this one\n\n",
      "site A  notice       kept\n"},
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
    // "C:\Games\Skyrim\" --key, as typed in cmd: the folder, then the option.
    {"TakesAFolderWhoseBackslashEscapesTheQuote",
     Game::GameFolder,
     "OverrideKeyQ",
     {"--key"},
     0,
     {"  folder:        <given>\\game, a game folder\n",
      "  override key:  0x51, the Q key, held (--key)\n",
      "site A  override     0x51, the Q key, held"},
     {},
     "",
     Plugin::FromTheModArchive,
     "game",
     "",
     Quoting::InQuotesBehindBackslash},
    {"TakesWindowsOptions",
     Game::GameFolder,
     "OverrideKeyQ",
     {"/key", "/DLL", sim::ShortPath(TAMSORREL_MOD_FOLDER) + "\\SKSE\\Plugins\\tamsorrel.dll"},
     0,
     {"\\archive\\mod\\SKSE\\Plugins\\tamsorrel.dll, version ",
      "  override key:  0x51, the Q key, held (--key)\n",
      "site A  override     0x51, the Q key, held"},
     {},
     ""},
    {"PrintsItsUsageForSlashQuestionMark",
     Game::GameFolder,
     "OnlyTheMainSection",
     {"/?"},
     0,
     {"usage: tamsorrel-preview <folder or file> [--key] [--dll <tamsorrel.dll>]\n"},
     {"tamsorrel preview "},
     ""},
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
      OneWarning("this mod folder holds Data\\SKSE\\Plugins, one level too deep: a mod manager "
                 "puts what a mod folder holds into the game's Data folder, so the game would "
                 "look for Data\\Data\\SKSE\\Plugins\\tamsorrel.ini and never read it; move the "
                 "SKSE folder out of Data, so that the file is "
                 "<given>\\mod\\SKSE\\Plugins\\tamsorrel.ini. What follows shows it as if it "
                 "were there")[0],
      "  QuestItemOverrideKey = 0x51\n"},
     {},
     ""},
};

std::vector<PreviewCase> AllCases() {
    std::vector<PreviewCase> cases = PlaceAndFileCases;
    for (PreviewCase& c : ValueCases()) {
        cases.push_back(std::move(c));
    }
    return cases;
}

} // namespace

const std::vector<PreviewCase> PreviewCases = AllCases();

} // namespace preview_cases
