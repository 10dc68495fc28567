// The preview's two readings held against results measured on real Windows: each row of the
// table below is a published result of GetPrivateProfileStringA on Windows (the file's bytes, the
// section and key asked, what Windows hands back) and, where Wine 8.0 hands back another value,
// that one too. The Windows reading must give the first, the Wine reading the second, or the
// first where the two readers agree. Line ends are CR LF; the buffer holds 600 bytes, as the
// plugin's does.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "IniFile.h"
#include "ProfileReader.h"

namespace {

using namespace preview;
using namespace std::string_literals;

// The default handed to the reader, which it gives back for a key it does not find.
constexpr const char* Default = "(default)";

struct Row {
    const char* row; // its number among the published results
    std::string file;
    const char* section;
    const char* key;
    std::string windows;
    std::optional<std::string> wine = std::nullopt; // where Wine hands back another value
};

const std::string A700(700, 'a'), A599(599, 'a');

const Row Rows[] = {
    {"1", "[S]\r\nk=\"v x\"\r\n", "S", "k", "v x"},
    {"2", "[S]\r\nk='v'\r\n", "S", "k", "v"},
    {"3", "[S]\r\nk=\"v\r\n", "S", "k", "\"v"},
    {"4", "[S]\r\nk=\"a\"b\"\r\n", "S", "k", "a\"b"},
    {"5", "[\"S\"]\r\nk=v\r\n", "\"S\"", "k", "v"},
    {"6", "[S]\r\nk = v \t\r\n", "S", "k", "v"},
    {"7", "  [ S ]\r\nk=v\r\n", "S", "k", "v"},
    {"8", "[S]\r\n;k=v\r\n", "S", "k", Default},
    {"8", "[S]\r\n  ;k=v\r\n", "S", "k", Default},
    {"9", "[S]\r\nk=v ;c\r\n", "S", "k", "v ;c"},
    {"10", "[S]\r\n#k=v\r\n", "S", "#k", "v"},
    {"11", "[S] k=v\r\n", "S", "k", Default},
    {"12", "[S]]\r\nk=v\r\n", "S", "k", "v", Default},
    {"13", "[S] ; about [T]\r\nk=v\r\n", "S", "k", "v", Default},
    {"14", "[S\r\nk=v\r\n", "S", "k", "v", Default},
    {"15", "[A]\r\nk=1\r\n[B\r\nj=2\r\n", "A", "j", Default, "2"},
    {"15", "[A]\r\nk=1\r\n[B\r\nj=2\r\n", "B", "j", "2", Default},
    {"16", "S]\r\nk=v\r\n", "S", "k", Default},
    {"17", "[s]\r\nK=Va\r\n", "S", "k", "Va"},
    {"18", "[S]\r\nk=1\r\nk=2\r\n", "S", "k", "1"},
    {"19", "[S]\r\nk=1\r\n[S]\r\nk=2\r\nj=3\r\n", "S", "j", Default},
    {"20", "k=v\r\n[S]\r\n", "", "k", Default, "v"},
    {"21", "[S]\r\nk=" + A700 + "\r\n", "S", "k", A599},
    {"22", "[S]\r\nk=" + std::string(65536, 'a') + "\r\n", "S", "k", "", A599},
    {"22", "[S]\r\nk=" + std::string(65537, 'a') + "\r\n", "S", "k", "a", A599},
    {"23", "\xEF\xBB\xBF[S]\r\nk=v\r\n", "S", "k", Default, "v"},
    // The later lines in the code page, 1252 here: é in UTF-8 is two characters to Windows.
    {"23", "\xEF\xBB\xBF;\r\n[S]\r\nk=caf\xC3\xA9\r\n", "S", "k", "caf\xC3\xA9", "caf\xE9"},
    {"24", "\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0v\0\r\0\n\0"s, "S", "k", "v"},
    {"25", "\xFE\xFF\0[\0S\0]\0\r\0\n\0k\0=\0v\0\r\0\n"s, "S", "k", Default, "v"},
};

TEST(ReadingPolicies, HandBackWhatEachReaderHandsBack) {
    for (const Row& row : Rows) {
        SCOPED_TRACE(std::string("row ") + row.row + ", [" + row.section + "] " + row.key);
        const IniFile windows(row.file, WindowsReading), wine(row.file, WineReading);
        EXPECT_EQ(ReadText(windows, row.section, row.key, Default, 600), row.windows);
        EXPECT_EQ(ReadText(wine, row.section, row.key, Default, 600),
                  row.wine.value_or(row.windows));
    }
}

} // namespace
