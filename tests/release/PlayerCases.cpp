// The preview's cases about what the player sees: the notices and the message box built from the
// templates, the pool of random messages, and the warnings about texts and values that the plugin
// takes as they are.
#include "PreviewCaseParts.h"
#include "PreviewCases.h"

namespace preview_cases {

namespace {

// What the player sees, and values the plugin takes silently.
std::vector<PreviewCase> WhatThePlayerSeesCases() {
    // The first row walks through the four sample items in the order they are printed, and
    // BothSites adds two fragments for each. They cover the ways a text is filled in: a quest's
    // name, TornMapQuest in place of a name, (item) for an item without one, and the fallback
    // message for the Iron Dagger. Later lines of a message box start with 28 spaces, the width of
    // "       site A  message box  ". In the last row std::string(599, 'x') followed by a newline
    // pins the cut of the 700 bytes: one more x would stand where the newline must be.
    return {
        {"BuiltInValuesWithoutSettingsFile",
         Game::NoSettingsFile,
         "",
         {},
         0,
         std::vector<std::string>{"tamsorrel preview ", ", a game folder\n",
                                  "settings file: none at ",
                                  ", so the plugin uses its built-in values",
                                  "\\SKSE\\Plugins\\tamsorrel.dll, version ", "1. \"Brass Key\""} +
             BothSites("notice       Brass Key locked by: The Lost Archive\n") +
             BothSites("notice       Torn Map locked by: TornMapQuest\n") +
             BothSites("notice       (item) locked by: A Gift for the Jarl\n") +
             std::vector<std::string>{"4. \"Iron Dagger\""} +
             BothSites("notice       Quest Item!\n") + std::vector<std::string>{BuiltInLog},
         {"Warnings", "\r"},
         ""},
        {"EveryPlaceholderInAMessageBox",
         Game::GameFolder,
         "EveryPlaceholderInAMessageBox",
         {},
         0,
         std::vector<std::string>{"No warnings about the settings file."} +
             BothSites(
                 "message box  Brass Key [0005B1A0]\n"
                 "                            The Lost Archive / LostArchiveQuest [0002D3E4]\n") +
             BothSites("message box  Torn Map [0005B1A1]\n"
                       "                            TornMapQuest / TornMapQuest [0002D3E5]\n") +
             BothSites("message box  (item) [0005B1A2]\n") +
             BothSites("message box  Quest Item!\n") +
             std::vector<std::string>{"  ShowMessageBox = 1\n",
                                      "  Item: 0005B1A0 'Brass Key'  Quest: 0002D3E4 "
                                      "LostArchiveQuest 'The Lost Archive'\n"},
         {"notice "},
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
          "Message05  " + std::string(599, 'x') + "\n",
          "site A  notice       {item name} ; locked\n", "  QuestItemOverrideKey = 0x0\n",
          "  ShowMessageBox = 0\n  PickRandomMessage = 1\n  Random Messages Loaded: 1\n"},
         {"PickRandomMessage is on, but"},
         ""},
    };
}

// Warnings about the texts, and the pool shown message by message.
std::vector<PreviewCase> TextWarningCases() {
    // The spaces inside the expected texts are part of what is tested. In the pool, two spaces
    // part the label from the message, so the third one after Message03 belongs to the message
    // itself, as does the one before its last newline. Its second line is indented by 39: 28 up to
    // the label, 9 for Message03 and 2 for the gap. The Iron Dagger, held by no quest, shows the
    // fallback message without a label, so it does not draw on the pool. The octal example works
    // out as 0121 = 64 + 16 + 1 = 81 = 0x51, the value that the log must then show.
    return {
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
    };
}

} // namespace

// First in the list that PreviewCases gathers, so its seven cases take positions 0 to 6 and those
// of KeyCases start at 7. Adding a row here shifts the positions of the later subjects, while the
// names stay as they are.
std::vector<PreviewCase> PlayerCases() {
    // WhatThePlayerSeesCases copies BuiltInLog while PreviewCases is still being initialised. This
    // works because BuiltInLog is an inline variable whose definition PreviewCases.cpp includes
    // above that of PreviewCases, so it is constructed first. A plain global defined in this file
    // would have no such guarantee. The calls happen inside Gathered, one table after the other,
    // and the rows are moved rather than copied into the result.
    return Gathered({WhatThePlayerSeesCases, TextWarningCases});
}

} // namespace preview_cases
