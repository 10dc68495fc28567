/*
 * Builds a table of settings files as byte strings in memory and hands it out by reference, whole
 * or one entry at a time. The first call to SettingsFiles runs MakeFiles, which joins the lists of
 * the group functions in a fixed order; later calls return the same table. SettingsFileNamed
 * searches that table, so a lookup that comes first builds it too. Tests and preview cases refer
 * to entries by name and expect line numbers and texts that follow from the bytes, so a change to
 * either has to be matched there.
 */
#include "SettingsFiles.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "OddSettingsFiles.h"
#include "Settings.h"
#include "Texts.h"

namespace release_files {

namespace {

using namespace std::string_literals;
using testing_files::Garbage;

// A hundred keys that the plugin does not know, and a misspelt placeholder below them.
std::string HundredUnknownKeys() {
    std::string file = "[Main]\r\n";
    for (int n = 1; n <= 100; ++n) {
        // One line is 14 characters, as in Unknown001=x with CR and LF, and its closing NUL makes
        // 15, so 32 bytes hold it for every n up to 100.
        char key[32];
        std::snprintf(key, sizeof key, "Unknown%03d=x\r\n", n);
        file += key;
    }
    // {Quest Name} differs from the placeholder {quest name} in its capitals only.
    return file + "Message={Quest Name}\r\n";
}

// The preview's cases.
std::vector<NamedFile> PreviewFiles() {
    // Some entries end their lines with LF and others with CR LF, so keep each entry's own line
    // ends when editing it. RandomMessages gives Message03 before Message02, so the order in the
    // file differs from the order of the numbers. The mark bytes are written as hex escapes, which
    // take in every hex digit that follows: a text starting with a digit or a letter from a to f
    // right behind one needs a literal of its own.
    return {
        {"EveryPlaceholderInAMessageBox",
         "[Main]\r\nMessage={item name} [{item formid}]{br}{quest name} / {quest editorid} "
         "[{quest formid}]\r\nShowMessageBox=1\r\nDetailedLog=1\r\n"},
        {"OverrideKeyQ", "[Main]\nQuestItemOverrideKey=0x51\n"},
        {"OnlyTheMainSection", "[Main]\n"},
        {"KeysAndSectionsThePluginNeverReads",
         "[Main]\nMesage=typo\nMessage=first\nMessage=second\nMessage01=misplaced\n[Main]\n"
         "FallbackMessage=never read\n[Random Messages]\nMessage1=one digit\n"
         "Message100=three digits\n[Random Mesages]\nno equals sign\n"},
        {"ValuesThePluginTakesSilently",
         "[Main]\nMessage={Item Name} for {quest  name}\nFallbackMessage={item name} ; locked\n"
         "QuestItemOverrideKey=Q\nShowMessageBox=true\nPickRandomMessage=1\n[Random Messages]\n"
         "Message05=" +
             std::string(700, 'x') + "\n"},
        {"KeyCodeOfNoKey", "[Main]\nQuestItemOverrideKey=0x100\n"},
        {"RandomChoiceWithoutMessages",
         "[Main]\nPickRandomMessage=1\nQuestItemOverrideKey=0121\n[Random Messages]\nMessage01=\n"},
        {"CommentAsTheValue", "[Main]\r\nMessage= ; leave empty for the built-in text\r\n"},
        {"CommentsBehindTabs",
         "[Main]\r\nMessage=\t;the built-in text\r\nFallbackMessage=Quest Item!\t; as shipped\r\n"},
        {"SemicolonInAText", "[Main]\r\nMessage=Wait; {quest name} needs it\r\n"},
        {"HashLines", "[Main]\n#Message=commented out?\n# a note\nMessage=kept\n"},
        {"PlaceholderNearMisses",
         "[Main]\nMessage={quest_name} {Quest Name} {item formID} {qeust name} {quest name\n"},
        {"EmptyMessage", "[Main]\nMessage=\nFallbackMessage=\"\"\n"},
        {"KeysByName", "[Main]\nQuestItemOverrideKey=LShift\n"},
        {"KeyByFunctionKeyName", "[Main]\nQuestItemOverrideKey=F1\n"},
        {"LineWithoutEquals", "[Main]\nMessage\nMessage=never read\nFallbackMessage=read\n"},
        {"Utf8MarkBeforeTheSection",
         "\xEF\xBB\xBF[Main]\r\nMessage=hidden by the mark\r\nShowMessageBox=1\r\n"},
        {"Utf8MarkBeforeAComment",
         "\xEF\xBB\xBF; a comment\r\n[Main]\r\nMessage=caf\xC3\xA9 {item name}\r\n"},
        {"Utf16WithMark",
         testing_texts::Utf16(
             L"; saved as Unicode\r\n[Main]\r\nMessage=\u00c9p\u00e9e: {item name} "
             L"\u20ac\r\nFallbackMessage=Verrouill\u00e9 \u0416\r\nShowMessageBox=1\r\n"
             L"PickRandomMessage=1\r\n[Random Messages]\r\nMessage01=\u00ab{quest name}"
             L"\u00bb\r\n")},
        {"Utf16BigEndian", testing_texts::Utf16(L"[Main]\r\nMessage=BE", true)},
        {"RandomMessages", "[Main]\nPickRandomMessage=1\nShowMessageBox=1\n[Random Messages]\n"
                           "Message01={item name} belongs to {quest name}.\n"
                           "Message03=\" Not now: {quest name}{br}still needs the {item name}. \"\n"
                           "Message02=Keep the {item name}.\n"},
        {"NoSectionHeader", "Message=no section\r\nFallbackMessage=none\r\n"},
        {"ProseAndNoSettings", "Dear diary,\r\ntoday I wrote no settings file.\r\n"},
        {"BinaryGarbage", Garbage(64 * 1024, 1)},
    };
}

// Corners of the reader.
std::vector<NamedFile> ReaderCornerFiles() {
    // Values that fill the reader's buffer for a text, fall one short of it, and pass it by one.
    const std::string full(MaxSettingLength, 'x'), shortOfIt(MaxSettingLength - 1, 'x'),
        past(MaxSettingLength + 1, 'x');
    // NulCharacters needs the s suffix: it covers all the joined literals and keeps the full
    // length, where a plain literal would end the string at its first NUL, after "before". In
    // QuotedValuesAtTheBufferEnd the quotes come on top of the counted characters, so the quoted
    // text of MaxSettingLength characters takes two more in the file. In WrappingIntegers,
    // 4294967296 is 2 to the power of 32, which leaves 0 in 32 bits.
    return {
        {"BlanksQuotesAndSectionNames",
         "[ Main ] comment\r\n  Message =  \"  quoted \"  \r\n\tFallbackMessage\t=\t'x'\t\r\n"
         "\vQuestItemOverrideKey\f=\x1a 0x51\x1a\r\n[Random Messages]]\r\nMessage01=in "
         "Messages]\r\n"},
        {"QuotesThatDoNotPair",
         "[Main]\nMessage=\"\nFallbackMessage='\"\nQuestItemOverrideKey=\"81\"\n"},
        {"QuotedValuesAtTheBufferEnd",
         "[Main]\nMessage=\"" + shortOfIt + "\"\nFallbackMessage=\"" + full +
             "\"\nPickRandomMessage=1\n[Random Messages]\nMessage01=\"" + past +
             "\"\nMessage02=" + past + "\nMessage03='''\n"},
        {"LineEnds", "[Main]\rMessage=after CR\rFallbackMessage=CR LF\r\n\r\nDetailedLog=1\n"
                     "ShowMessageBox=1\n\r[Random Messages]\r\n"},
        {"NulCharacters", "[Main]\nMessage=before\0after\nFallback\0Message=1\nDetailed"
                          "Log=1\0\n[Ma\0in]\nShowMessageBox=1\n"s},
        {"IntegerForms", "[Main]\nDetailedLog=0x1F\nShowMessageBox=0X1f\nPickRandomMessage=- 5\n"
                         "QuestItemOverrideKey= 0x1F junk\n"},
        {"MoreIntegerForms", "[Main]\nDetailedLog=+1\nShowMessageBox=1e9\nPickRandomMessage=0b10\n"
                             "[Random Messages]\nMessage07=seven\n"},
        {"WrappingIntegers",
         "[Main]\nDetailedLog=4294967296\nShowMessageBox=00000000000000000000000000000001\n"
         "PickRandomMessage=0o17\n[Random Messages]\nMessage99=last\n"},
        {"SectionsGivenTwiceInAnyCase",
         "[main]\nmessage=lower\n[MAIN]\nMessage=upper\n[random messages]\nMESSAGE01=pool\n"
         "[Main]\nPickRandomMessage=1\n"},
        {"HighBytesInCodePage", "[Main]\nMessage=\x80\x81\x8D\x9D\xA0\xE9\xFF\xA0\n"},
    };
}

// Where Windows' reader and Wine's part ways.
std::vector<NamedFile> WindowsAndWineFiles() {
    // The shortest value whose length Windows' reader cannot count in 16 bits.
    constexpr std::size_t LongValue = 65536;
    // The two blanks behind "[Notes about the texts" are part of the test: the expected warning
    // names the section without them. The long values use different letters, x and y, so that
    // output shows which key a text came from.
    return {
        {"HeaderWithoutBracket", "[Main]\r\nMessage=read by both\r\n[Notes about the texts  \r\n"
                                 "FallbackMessage=hidden from the game\r\n"},
        {"MainWithoutBracket", "[Main\r\nShowMessageBox=1\r\n"},
        {"TextBehindTheHeaders",
         "[Main] ; the settings of [tamsorrel]\r\nMessage=first bracket\r\nPickRandomMessage=1\r\n"
         "[Random Messages]]\r\nMessage01=in the pool\r\n"},
        {"PoolHeaderWithTwoBrackets",
         "[Main]\r\nPickRandomMessage=1\r\n[Random Messages]]\r\nMessage01=in the pool\r\n"},
        {"ValuesOf64Kilobytes", "[Main]\r\nMessage=" + std::string(LongValue, 'x') +
                                    "\r\nFallbackMessage=" + std::string(LongValue + 4, 'y') +
                                    "\r\n"},
    };
}

// Texts in other encodings than the code page, key codes that are no key or no good one,
// and many warnings of one kind.
std::vector<NamedFile> EncodingAndKeyFiles() {
    // Utf16 puts a mark of two bytes in front of the text, and substr(2) takes it off again, which
    // leaves bare UTF-16. Utf8WithoutMark mixes encodings on purpose: the lone E9 in Message02 is
    // followed by a blank and so is no valid UTF-8, while the other accented texts are. The 51 of
    // OverrideKeyInDecimal is 0x33, another code than the 0x51 of OverrideKeyQ.
    return {
        {"Utf8WithoutMark",
         "[Main]\r\nMessage=Schl\xC3\xBCssel: {quest name}\r\nFallbackMessage=Quest \xE2\x80\x93 "
         "item\r\nPickRandomMessage=1\r\n[Random Messages]\r\nMessage01=\xD0\x9A\xD0\xBB\xD1\x8E"
         "\xD1\x87 {quest name}\r\nMessage02=caf\xE9 is ANSI\r\nMessage03=The brass key of the "
         "old archive, its Schl\xC3\xBCssel, stays with you until {quest name} ends.\r\n"},
        {"Utf16WithoutMark", testing_texts::Utf16(L"[Main]\r\nMessage=no mark\r\n").substr(2)},
        {"OverrideKeyAsDirectInputCode", "[Main]\r\nQuestItemOverrideKey=42\r\n"},
        {"OverrideKeyInDecimal", "[Main]\r\nQuestItemOverrideKey=51\r\n"},
        {"OverrideKeyLeftMouseButton", "[Main]\r\nQuestItemOverrideKey=0x01\r\n"},
        {"HundredUnknownKeys", HundredUnknownKeys()},
    };
}

// The preview as a Windows program: a text saved as ANSI, in code page 1252.
std::vector<NamedFile> WindowsProgramFiles() {
    return {
        {"TextsInTheCodePage",
         "[Main]\r\nMessage=Schl\xFCssel f\xFCr {quest name} \x96 5 \x80\r\n"},
        // Section names whose bytes are other characters: an en dash in the code page, a quote in
        // UTF-8.
        {"SectionNamesBeyondAscii", "[Main]\r\nMessage=kept\r\n[Notes \x96 mine]\r\nk=v\r\n"
                                    "[Author\xE2\x80\x99s notes]\r\n[Notes \x96 mine]\r\n"},
    };
}

// One override key each, named "OverrideKey" and the value: codes that cannot serve, and keys
// given as DirectInput codes or by their names.
std::vector<NamedFile> OverrideKeyFiles() {
    // LongFlag goes in behind the key files. The 29 characters that are read of its value are all
    // zeros, so the 1 at the end does not count.
    std::vector<NamedFile> files;
    // The values stay strings because their spelling is what is tested: as numbers, 0x09 and 081
    // would lose their form, and E is no number at all.
    for (const char* value : {"28", "57", "71", "45", "0x09", "0x1B", "0x5B", "E", "081"}) {
        // The value 28 gives the name OverrideKey28. A value of Q would repeat the name
        // OverrideKeyQ from PreviewFiles, and a lookup by name would then find only the earlier
        // entry.
        files.push_back({std::string("OverrideKey") + value,
                         std::string("[Main]\r\nQuestItemOverrideKey=") + value + "\r\n"});
    }
    // A flag of 30 characters, of which the reader of integers takes 29.
    files.push_back({"LongFlag", "[Main]\r\nShowMessageBox=" + std::string(29, '0') + "1\r\n"});
    return files;
}

// The order of the groups sets each file's place in the table, which the reading test uses as its
// number, counted from 1. That test numbers the rewritten files 500 higher, so the two ranges stay
// apart only while the table holds at most 500 entries.
std::vector<NamedFile> MakeFiles() {
    std::vector<NamedFile> files;
    for (std::vector<NamedFile> (*group)() :
         {PreviewFiles, ReaderCornerFiles, WindowsAndWineFiles, EncodingAndKeyFiles,
          OverrideKeyFiles, WindowsProgramFiles}) {
        // The list returned by group() lives until this inner loop ends, and nothing else refers
        // to it, so its entries can be moved from.
        for (NamedFile& file : group()) {
            files.push_back(std::move(file));
        }
    }
    return files;
}

} // namespace

// The table is built on first use, so it is ready even for a caller that runs while other static
// objects are being set up. It is const and never grows afterwards, so references into it stay
// valid until the program's static objects are destroyed.
const std::vector<NamedFile>& SettingsFiles() {
    static const std::vector<NamedFile> files = MakeFiles();
    return files;
}

// The name must match exactly, capitals included, and the first match wins. The result refers to
// the bytes in the table and is not a copy.
const std::string& SettingsFileNamed(const std::string& name) {
    for (const NamedFile& file : SettingsFiles()) {
        if (file.name == name) {
            return file.bytes;
        }
    }
    // An unknown name throws instead of giving empty bytes, so a mistyped name cannot pass for an
    // empty settings file.
    throw std::out_of_range("no settings file named " + name);
}

} // namespace release_files
