// The preview's cases about encodings: byte-order marks, UTF-8 and UTF-16 files, and what the game
// shows of texts in its code page and in others.
#include "PreviewCaseParts.h"
#include "PreviewCases.h"

namespace preview_cases {

namespace {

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

} // namespace

namespace {

// Byte-order marks and UTF-16, as Windows and Wine read them.
std::vector<PreviewCase> MarkAndUtf16Cases() {
    return {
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
              Cp1250 + ", " + Cp1251 + " and " + Cp1252 + ": the game's players in code page " +
              Cp932 + " see \"ｫ{quest name}ｻ\"\n\n",
          "message box  Message01  «The Lost Archive»\n",
          "  Message = 'Épée: {item name} €'\n  FallbackMessage = 'Verrouillé ?'\n"},
         {"otherwise"},
         ""},
    };
}

// What the game shows of texts in another encoding than its code page.
std::vector<PreviewCase> TextEncodingCases() {
    return {
        {"WarnsAboutUtf8Texts",
         Game::GameFolder,
         "Utf8WithoutMark",
         {},
         0,
         {"Warnings about the settings file:\n"
          "  line 2: Message holds UTF-8, which the game shows byte by byte in its code page: "
          "\"SchlÃ¼ssel: {quest name}\" where \"Schlüssel: {quest name}\" was meant. " +
              SaveAsAnsi + "\n  line 2: Message reads as shown only in code page " + Cp1252 +
              ": the game's players in code page " + Cp1250 +
              " see \"SchlĂĽssel: {quest name}\", in " + Cp1251 +
              " \"SchlГјssel: {quest name}\", in " + Cp932 +
              " \"Schlﾃｼssel: {quest name}\""
              "\n  line 3: FallbackMessage holds UTF-8, which the game shows byte by byte in its "
              "code "
              "page: \"Quest â€“ item\" where \"Quest – item\" was meant. " +
              SaveAsAnsi + "\n  line 3: FallbackMessage reads as shown only in code pages " +
              Cp1250 + " and " + Cp1252 + ": the game's players in code page " + Cp1251 +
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
    };
}

// UTF-16 files the game does not read, texts as the code page shows them, names beyond ASCII.
std::vector<PreviewCase> FileEncodingCases() {
    return {
        {"NamesAUtf16FileWithoutMark",
         Game::GameFolder,
         "Utf16WithoutMark",
         {},
         0,
         OneWarning(
             "the file is saved as UTF-16 without a byte-order mark: Windows reads it byte by "
             "byte, every second byte is a NUL to it, and the game reads none of its keys. " +
             SaveAsAnsi) +
             std::vector<std::string>{BuiltInLog},
         {WineReadsOtherwise},
         ""},
        {"BigEndianUtf16IsNotUnderstood",
         Game::GameFolder,
         "Utf16BigEndian",
         {},
         0,
         {"tamsorrel.ini (UTF-16, big-endian)\n",
          OneWarning(
              "the file is saved as UTF-16 big-endian (Notepad's \"UTF-16 BE\" or \"Unicode big "
              "endian\"), which Windows does not understand: the game reads none of its keys "
              "and uses the built-in values. " +
              SaveAsAnsi)[0],
          WineReadsOtherwise +
              "  Wine reads a big-endian UTF-16 file; Windows does not understand it\n"
              "The game, on Windows, reads otherwise:\n"
              "  Message = '{item name} locked by: {quest name}'\n",
          WindowsReadingBelow, BuiltInLog},
         {"'BE'"},
         ""},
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
    };
}

} // namespace

// The lists are built when this is called, from the string constants at the top such as SaveAsAnsi
// and Cp1252. Those are set up during the program's static initialisation, so a call from another
// file's static initialiser could come before them and read strings that do not exist yet. Call it
// once initialisation is over. The expected texts hold letters beyond ASCII as plain literals, so
// this source must stay UTF-8 and be compiled as such: saved in another encoding, "Ã©" would be
// other bytes and the comparisons would fail although the preview had not changed.
std::vector<PreviewCase> EncodingCases() {
    // Gathered is handed the functions themselves, not their results, so the names stand here
    // without call brackets. A new group of cases has to be added to this list: its function sits
    // in the unnamed namespace, where no other file can reach it, and without an entry here its
    // cases would be missing from the result with no test failing to show it. A new function must
    // also take no arguments and return a vector of PreviewCase, like the three named here.
    return Gathered({MarkAndUtf16Cases, TextEncodingCases, FileEncodingCases});
}

} // namespace preview_cases
