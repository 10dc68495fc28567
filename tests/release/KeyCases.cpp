// The preview's cases about the override key: held or not, given by name or by code, and the
// codes that are no key or no good one, named with their keys.
#include "PreviewCaseParts.h"
#include "PreviewCases.h"

namespace preview_cases {

namespace {

// The override key held or not, and keys given by name.
std::vector<PreviewCase> OverrideKeyCases() {
    // The rows fill PreviewCase by position up to err and leave the later fields at their
    // defaults. Fragments in out must come in the printed order, so BothSites, which yields the
    // site A line and then the site B line, stands between the headings of items 1 and 4. A bare
    // braced list cannot be an operand of +, hence the spelled-out std::vector<std::string>. The
    // spaces in the absent text "  override     " matter: two come from the "site A  " prefix and
    // five follow the word, so the heading "override key:", which these runs do print, does not
    // match it.
    return {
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
             BothSites(
                 "override     0x51, the Q key, held: the action goes ahead, nothing is shown\n"),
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
         OneWarning(
             "line 2: QuestItemOverrideKey \"F1\" is no number: the plugin reads 0, no override "
             "key; the code of the key F1 is 0x70"),
         {},
         ""},
    };
}

// Key codes that are no key, or no good one, named with their keys.
std::vector<PreviewCase> KeyCodeWarningCases() {
    return {
        {"WarnsThatADirectInputCodeIsNoKey",
         Game::GameFolder,
         "OverrideKeyAsDirectInputCode",
         {"--key"},
         0,
         {"override key:  0x2A, which no key has: never held, not even with --key\n",
          OneWarning(
              "line 2: QuestItemOverrideKey \"42\" is read as a decimal number: 0x2A, which no "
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
             OneWarning(
                 "line 2: QuestItemOverrideKey \"51\" is read as a decimal number: 0x33, the "
                 "3 key; as a DirectInput code (the game's mod menus show those), 51 is the , "
                 "key, whose Windows code is 0xBC; meant as hexadecimal, for the Q key write "
                 "0x51")[0]} +
             BothSites(
                 "override     0x33, the 3 key, held: the action goes ahead, nothing is shown\n"),
         {},
         ""},
        {"WarnsThatTheKeyPerformsTheRefusedActions",
         Game::GameFolder,
         "OverrideKeyLeftMouseButton",
         {},
         0,
         OneWarning(
             "line 2: QuestItemOverrideKey \"0x01\" is 0x01, the left mouse button: the game's "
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
    };
}

} // namespace

// The one function of this file with external linkage; PreviewCases.cpp calls it through a pointer
// while it builds PreviewCases. That happens during the initialisation of static objects, so the
// tables it reaches are functions that build their rows anew on a call, not global vectors, whose
// construction in another source file might not have happened yet.
std::vector<PreviewCase> KeyCases() {
    // The tables are named without parentheses because Gathered takes function pointers and calls
    // them itself, in this order: the six override key cases come first, then the four about key
    // codes. A further table must take no arguments, return std::vector<PreviewCase> and be listed
    // here, as the unnamed namespace keeps it out of reach of other files. Gathered does not
    // compare names, so a duplicate name would pass through.
    return Gathered({OverrideKeyCases, KeyCodeWarningCases});
}

} // namespace preview_cases
