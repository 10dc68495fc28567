// The preview's cases about the file's lines and sections as the game reads them: keys and
// sections the plugin never reads, lines it takes otherwise than they look, headers without their
// bracket, files that are no settings files and values too long to hold.
#include "PreviewCaseParts.h"
#include "PreviewCases.h"

namespace preview_cases {

namespace {

// Keys, sections and lines the plugin never reads, and files that are no settings files.
std::vector<PreviewCase> UnreadLineCases() {
    return {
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
         OneWarning(
             "the file holds no section header such as [Main]: the plugin reads nothing from "
             "it") +
             std::vector<std::string>{BuiltInLog},
         {},
         ""},
    };
}

// Section headers as Windows reads them, where Wine reads otherwise.
std::vector<PreviewCase> HeaderReadingCases() {
    return {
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
         {OneWarning(
              "line 1: [Main has no closing ]: the game takes it for [Main] all the same; close "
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
    };
}

// The pool's header and long values as Windows reads them.
std::vector<PreviewCase> PoolAndValueReadingCases() {
    return {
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
          WindowsReadingBelow, "site A  notice       (an empty text)\n",
          "site A  notice       yyyy\n", "  Message = ''\n  FallbackMessage = 'yyyy'\n"},
         {"is empty", "xxxx"},
         ""},
    };
}

} // namespace

// The groups above have internal linkage, so their cases reach other files through this function.
std::vector<PreviewCase> SectionCases() {
    // The groups are passed as functions, not as finished lists, so their names stand here without
    // parentheses. A new group must be added to this list, since a function left out of it adds no
    // case.
    return Gathered({UnreadLineCases, HeaderReadingCases, PoolAndValueReadingCases});
}

} // namespace preview_cases
