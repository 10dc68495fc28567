// The preview's cases about values of [Main] that the plugin takes without a word: a ; meant as a
// comment, override keys that cannot serve or are written as DirectInput codes, and a flag too
// long for the reader of integers.
#include "PreviewCaseParts.h"
#include "PreviewCases.h"

namespace preview_cases {

namespace {

// A ; meant as a comment, at the start of a value or behind a blank, is part of the text.
std::vector<PreviewCase> CommentCases() {
    // The warning depends on what stands before the ; and not on the ; itself. In "Quest Item!\t;
    // as shipped" a tab precedes it, and a tab counts as a blank, so the line is warned of. In
    // "Wait; The Lost Archive needs it" a letter precedes it, so the same sign is punctuation and
    // the preview must say that there are no warnings. All three cases also expect the notice with
    // the ; and everything behind it, which proves the warning true: the player would really see
    // that text.
    return {
        {"WarnsOfACommentAsTheValue",
         Game::GameFolder,
         "CommentAsTheValue",
         {},
         0,
         OneWarning("line 2: the ; in Message starts no comment: everything after the = is part of "
                    "the text") +
             BothSites("notice       ; leave empty for the built-in text\n"),
         {},
         ""},
        {"WarnsOfCommentsBehindTabs",
         Game::GameFolder,
         "CommentsBehindTabs",
         {},
         0,
         {"Warnings about the settings file:\n"
          "  line 2: the ; in Message starts no comment: everything after the = is part of the "
          "text\n"
          "  line 3: the ; in FallbackMessage starts no comment: everything after the = is part of "
          "the text\n\n",
          "site A  notice       ;the built-in text\n",
          "site A  notice       Quest Item!\t; as shipped\n"},
         {},
         ""},
        {"TakesASemicolonInATextForPunctuation",
         Game::GameFolder,
         "SemicolonInAText",
         {},
         0,
         {"No warnings about the settings file.\n",
          "site A  notice       Wait; The Lost Archive needs it\n"},
         {},
         ""},
    };
}

// DirectInput codes, named in full with the Windows code to write instead.
std::vector<PreviewCase> DirectInputCases() {
    // Each number is followed through its readings. 57 is 0x39 as a decimal number, the 9 key; as
    // a DirectInput code it is Space, in Windows 0x20; with the 0x forgotten it is 0x57, the W
    // key. 28 shows that the translated key is judged as well: Enter is named with its code 0x0D,
    // but with the reason why it would not serve either. Only the text for 57 offers a hexadecimal
    // reading; those for 28 and 71 stop after the DirectInput key.
    return {
        {"NamesDirectInputEnter",
         Game::GameFolder,
         "OverrideKey28",
         {},
         0,
         OneWarning(
             "line 2: QuestItemOverrideKey \"28\" is read as a decimal number: 0x1C, the "
             "Convert key (on Japanese keyboards); as a DirectInput code (the game's mod menus "
             "show those), 28 is the Enter key, whose Windows code 0x0D would not do either: "
             "the game's default controls take, drop, sell and store items with it, so it is "
             "held at every attempt, the game never refuses and quest items are never "
             "protected"),
         {},
         ""},
        {"NamesDirectInputSpace",
         Game::GameFolder,
         "OverrideKey57",
         {},
         0,
         OneWarning(
             "line 2: QuestItemOverrideKey \"57\" is read as a decimal number: 0x39, the 9 "
             "key; as a DirectInput code (the game's mod menus show those), 57 is the Space "
             "key, whose Windows code is 0x20; meant as hexadecimal, for the W key write 0x57"),
         {},
         ""},
        {"NamesDirectInputNumberPad",
         Game::GameFolder,
         "OverrideKey71",
         {},
         0,
         OneWarning(
             "line 2: QuestItemOverrideKey \"71\" is read as a decimal number: 0x47, the G "
             "key; as a DirectInput code (the game's mod menus show those), 71 is the Numpad 7 "
             "key, whose Windows code is 0x67"),
         {},
         ""},
    };
}

// Keys that cannot serve, and hints that never recommend one.
std::vector<PreviewCase> UnusableKeyCases() {
    // A key is unusable here for one of three reasons: the game's own controls use it for the
    // refused actions (E), it closes the menus (Tab, Esc), or Windows takes it together with E or
    // R (the Windows key). 45 meets the first by a detour: 0x2D is Insert, the DirectInput key is
    // X, and only the hexadecimal reading 0x45 lands on E, so that hint must carry its own
    // objection. "081" gives no key at all, since the octal reading stops at the 8 and leaves 0;
    // the --key option then has nothing to hold. OneWarning gives a list, so [0] takes its text
    // out to stand beside the other expected one.
    return {
        {"NeverRecommendsAKeyOfTheRefusedActions",
         Game::GameFolder,
         "OverrideKey45",
         {},
         0,
         OneWarning(
             "line 2: QuestItemOverrideKey \"45\" is read as a decimal number: 0x2D, the "
             "Insert key; as a DirectInput code (the game's mod menus show those), 45 is the X "
             "key, whose Windows code is 0x58; meant as hexadecimal, 0x45 is the E key, which "
             "would not do either: the game's default controls take, drop, sell and store "
             "items with it, so it is held at every attempt, the game never refuses and quest "
             "items are never protected"),
         {},
         ""},
        {"TellsThatTheKeyOfANameDoesTheAction",
         Game::GameFolder,
         "OverrideKeyE",
         {},
         0,
         OneWarning(
             "line 2: QuestItemOverrideKey \"E\" is no number: the plugin reads 0, no "
             "override key; the key E (0x45) would not do: the game's default controls take, "
             "drop, sell and store items with it, so it is held at every attempt, the game "
             "never refuses and quest items are never protected"),
         {"is 0x45"},
         ""},
        {"WarnsThatTabClosesTheMenus",
         Game::GameFolder,
         "OverrideKey0x09",
         {},
         0,
         OneWarning(
             "line 2: QuestItemOverrideKey \"0x09\" is 0x09, the Tab key: it closes the menus "
             "in which the game refuses actions on items (inventory, containers, trade), so the "
             "player cannot hold it there; choose another key"),
         {},
         ""},
        {"WarnsThatEscClosesTheMenus",
         Game::GameFolder,
         "OverrideKey0x1B",
         {},
         0,
         OneWarning(
             "line 2: QuestItemOverrideKey \"0x1B\" is 0x1B, the Esc key: it closes the menus "
             "in which the game refuses actions on items (inventory, containers, trade), so the "
             "player cannot hold it there; choose another key"),
         {},
         ""},
        {"WarnsThatAWindowsKeyOpensWindows",
         Game::GameFolder,
         "OverrideKey0x5B",
         {},
         0,
         OneWarning(
             "line 2: QuestItemOverrideKey \"0x5B\" is 0x5B, the Left Windows key: held with E "
             "or R, the keys with which the game takes items, it opens Windows' Explorer or its "
             "Run dialog instead; choose another key"),
         {},
         ""},
        {"TellsWhyALeadingZeroGivesNoKey",
         Game::GameFolder,
         "OverrideKey081",
         {"--key"},
         0,
         {"override key:  none (QuestItemOverrideKey is 0), so --key holds nothing\n",
          OneWarning(
              "line 2: QuestItemOverrideKey \"081\" is read as 0, so there is no override key: "
              "a leading 0 makes it an octal number, and 8 is no octal digit")[0]},
         {"reads only"},
         ""},
    };
}

// A flag too long for the reader of integers.
std::vector<PreviewCase> LongFlagCases() {
    // The value is 29 zeros and a 1, so the cut decides its meaning: read whole it would be 1 and
    // turn the message box on, but its first 29 characters are all zeros and give 0. The warning
    // alone would not show that the preview acts on the cut value, so the case also expects
    // notices at both sites and the line "ShowMessageBox = 0". The last list names its type
    // because a bare braced list cannot stand behind a + in C++.
    return {
        {"WarnsThatALongFlagIsCut",
         Game::GameFolder,
         "LongFlag",
         {},
         0,
         OneWarning(
             "line 2: ShowMessageBox \"000000000000000000000000000001\" is 30 characters long: "
             "the plugin reads only its first 29, \"00000000000000000000000000000\", and so "
             "reads 0 (off) (checked under Wine only: how Windows reads so long a number is not "
             "known)") +
             BothSites("notice       Brass Key locked by: The Lost Archive\n") +
             std::vector<std::string>{"  ShowMessageBox = 0\n"},
         {},
         ""},
    };
}

} // namespace

// The only function here that other sources can call; the groups above are local to this one.
std::vector<PreviewCase> ValueCases() {
    // The functions themselves are handed over, not their results. A new group has to be entered
    // in this list, or its cases belong to no test run although they compile.
    return Gathered({CommentCases, DirectInputCases, UnusableKeyCases, LongFlagCases});
}

} // namespace preview_cases
