// What a player and a mod author read of the plugin, held against what it is: the keys of the
// shipped settings file and of the README's table of keys against the tests' list of keys, with
// their built-in values, and the README's table of log lines against the plugin's log texts.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Files.h"
#include "LogTexts.h"
#include "SettingsKeys.h"
#include "UnixPaths.h"

namespace {

using namespace testing_settings;
using KeysAndValues = std::vector<std::pair<std::string, std::string>>;

KeysAndValues ListedKeysWithBuiltIns() {
    KeysAndValues keys;
    for (const ListedKey& key : ListedKeys) {
        keys.emplace_back(key.name, key.builtIn);
    }
    return keys;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// The keys of the section as the file gives them, with their values, in the file's order.
KeysAndValues KeysOfSection(const std::string& file, const std::string& section) {
    KeysAndValues keys;
    bool inSection = false;
    for (const std::string& line : Lines(file)) {
        if (!line.empty() && line[0] == '[') {
            inSection = line == "[" + section + "]";
        } else if (inSection && !line.empty() && line[0] != ';') {
            const std::size_t equals = line.find('=');
            keys.emplace_back(line.substr(0, equals),
                              equals == std::string::npos ? "" : line.substr(equals + 1));
        }
    }
    return keys;
}

// The rows of the README's table with that heading, each as its cells without the blanks around
// them; the row of dashes below the heading is left out.
std::vector<std::vector<std::string>> TableRows(const std::string& readme,
                                                const std::string& heading) {
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> lines = Lines(readme);
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != heading) {
        ++at;
    }
    for (++at; at < lines.size() && !lines[at].empty() && lines[at][0] == '|'; ++at) {
        std::vector<std::string> cells;
        for (std::size_t start = 1; start < lines[at].size();) {
            std::size_t end = lines[at].find('|', start);
            end = end == std::string::npos ? lines[at].size() : end;
            std::string cell = lines[at].substr(start, end - start);
            cell.erase(0, cell.find_first_not_of(' '));
            cell.erase(cell.find_last_not_of(' ') + 1);
            cells.push_back(cell);
            start = end + 1;
        }
        if (cells[0].find_first_not_of('-') != std::string::npos) {
            rows.push_back(cells);
        }
    }
    return rows;
}

// The texts between backticks.
std::vector<std::string> CodeSpans(const std::string& text) {
    std::vector<std::string> spans;
    for (std::size_t open = text.find('`'); open != std::string::npos;) {
        const std::size_t close = text.find('`', open + 1);
        if (close == std::string::npos) {
            break;
        }
        spans.push_back(text.substr(open + 1, close - open - 1));
        open = text.find('`', close + 1);
    }
    return spans;
}

std::string Unquoted(const std::string& cell) {
    const std::vector<std::string> spans = CodeSpans(cell);
    return spans.size() == 1 && cell == "`" + spans[0] + "`" ? spans[0]
                                                             : "(not in backticks) " + cell;
}

TEST(ShippedSettingsFile, HoldsEachListedKeyWithItsBuiltInValue) {
    EXPECT_EQ(KeysOfSection(testing_files::ReadFile(sim::ShortPath(TAMSORREL_SHIPPED_INI)), "Main"),
              ListedKeysWithBuiltIns());
}

TEST(ReadmeTableOfKeys, NamesEachListedKeyWithItsBuiltInValue) {
    KeysAndValues table;
    for (const std::vector<std::string>& row :
         TableRows(testing_files::ReadFile(sim::ShortPath(TAMSORREL_README)),
                   "| Key | Built-in | What it does |")) {
        ASSERT_GE(row.size(), 2u);
        table.emplace_back(Unquoted(row[0]), Unquoted(row[1]));
    }
    EXPECT_EQ(table, ListedKeysWithBuiltIns());
}

// The literal pieces of a log text, between its printf conversions ("%%" is a literal "%"), each
// without the blanks around it.
std::vector<std::string> LiteralPieces(std::string_view format) {
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            pieces.back() += format[i];
        } else if (i + 1 < format.size() && format[i + 1] == '%') {
            pieces.back() += '%';
            ++i;
        } else {
            i = format.find_first_of("diouxXcspn", i + 1);
            pieces.emplace_back();
        }
    }
    for (std::string& piece : pieces) {
        piece.erase(0, piece.find_first_not_of(' '));
        piece.erase(piece.find_last_not_of(' ') + 1);
    }
    return pieces;
}

// A value that the README writes in the place of a conversion: dots, digits, a name in capitals,
// never words of the text.
bool IsAPlaceholder(std::string_view gap) {
    std::size_t letters = 0;
    for (const char c : gap) {
        letters = std::islower(static_cast<unsigned char>(c)) ? letters + 1 : 0;
        if (letters == 3) {
            return false;
        }
    }
    return true;
}

// Whether the README's code span writes out the log text: its pieces in order, from the span's
// start, with placeholders where the text has conversions; a conversion at the text's end may be
// told in words behind the span.
bool Writes(const std::string& span, std::string_view text) {
    const std::vector<std::string> pieces = LiteralPieces(text);
    std::size_t at = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::size_t found = i == 0 ? (span.rfind(pieces[0], 0) == 0 ? 0 : std::string::npos)
                                         : span.find(pieces[i], at);
        if (found == std::string::npos || !IsAPlaceholder(span.substr(at, found - at))) {
            return false;
        }
        at = found + pieces[i].size();
    }
    return pieces.back().empty() ? IsAPlaceholder(span.substr(at)) : at == span.size();
}

TEST(ReadmeTableOfLogLines, ExplainsEachLineOfARefusalOrAnErrorAndNoOther) {
    const std::vector<std::vector<std::string>> rows =
        TableRows(testing_files::ReadFile(sim::ShortPath(TAMSORREL_README)),
                  "| Log line | What it means | What to do |");
    ASSERT_FALSE(rows.empty()) << "the README has no table of log lines";
    std::vector<std::string> named, mentioned;
    for (const std::vector<std::string>& row : rows) {
        for (std::size_t cell = 0; cell < row.size(); ++cell) {
            for (const std::string& span : CodeSpans(row[cell])) {
                (cell == 0 ? named : mentioned).push_back(span);
            }
        }
    }
    // The table shows the load's first line too, in front of the lines of a load that refuses.
    std::vector<std::string_view> texts(std::begin(LogText::RefusalsAndErrors),
                                        std::end(LogText::RefusalsAndErrors));
    texts.push_back(LogText::Load);
    for (const std::string& span : named) {
        if (IsAPlaceholder(span)) {
            continue; // a value that a line holds, such as 0xc, and no line of its own
        }
        bool written = false;
        for (const std::string_view text : texts) {
            written |= Writes(span, text);
        }
        EXPECT_TRUE(written) << "the table names a line that the plugin never writes: " << span;
    }
    mentioned.insert(mentioned.end(), named.begin(), named.end());
    for (const char* text : LogText::RefusalsAndErrors) {
        bool explained = false;
        for (const std::string& span : mentioned) {
            explained |= Writes(span, text);
        }
        EXPECT_TRUE(explained) << "the table does not explain the line " << text;
    }
}

} // namespace
