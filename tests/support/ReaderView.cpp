/*
 * Reads a settings file through the Windows profile functions to get the values that a test
 * expects of the plugin, and generates random files to try. ReadAsThePluginDoes gathers the listed
 * keys and the pool, and ExpectedSettingsLines turns them into the expected log text.
 * GeneratedSettingsFile draws every choice from its ByteSource, so equal starting states give
 * equal files.
 */
#include "ReaderView.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include <windows.h>

#include "PluginHost.h"
#include "SettingsKeys.h"
#include "Texts.h"

namespace testing_settings {
namespace {

constexpr const char* Path = sim::SettingsFileInGameFolder;

// The reader's buffer holds 599 bytes of a value and the zero behind them.
std::string Text(const char* section, const char* key, const std::string& fallback) {
    char value[600];
    // A longer value is cut to fit the buffer, and a missing key gives the fallback.
    GetPrivateProfileStringA(section, key, fallback.c_str(), value, sizeof value, Path);
    return value;
}

// Each kind of key read in its own way, with the built-in value, which the plugin holds before
// it reads the file, as the default; a key code is read as text with no key as the default.
std::string Read(const ListedKey& key) {
    switch (key.kind) {
    case KeyKind::Text:
        return Text("Main", key.name, key.builtIn);
    // Base 0 lets the text choose its base: "0x51" and "0121" both give 81, and "5" gives 5. Text
    // without a number gives 0, and "2147483648" is held at 2147483647, as long has 32 bits on
    // Windows.
    case KeyKind::KeyCode:
        return KeyCodeShown(static_cast<std::int32_t>(
            std::strtol(Text("Main", key.name, "0").c_str(), nullptr, 0)));
    case KeyKind::Flag:
        break;
    }
    // Any number but 0 turns the flag on, so 5 counts the same as 1.
    return FlagShown(GetPrivateProfileIntA("Main", key.name, std::atoi(key.builtIn), Path) != 0);
}

std::vector<std::string> Pool() {
    std::vector<std::string> pool;
    for (int n = 1; n <= 99; ++n) {
        const std::string value = Text("Random Messages", testing_texts::PoolKey(n).c_str(), "");
        // A missing key and an empty value look alike here. Both are skipped without leaving a
        // gap: Message01 and Message03 alone give a pool of two.
        if (!value.empty()) {
            pool.push_back(value);
        }
    }
    return pool;
}

} // namespace

StoredSettings ReadAsThePluginDoes() {
    StoredSettings read;
    for (const ListedKey& key : ListedKeys) {
        read.main[key.name] = Read(key);
    }
    // With the flag off the pool stays empty, even if the file has messages.
    if (read.On("PickRandomMessage")) {
        read.pool = Pool();
    }
    return read;
}

std::string ExpectedSettingsLines(const StoredSettings& read) {
    // Only the flag switched on with an empty pool needs the error line; otherwise the settings
    // are shown as read.
    if (!read.On("PickRandomMessage") || !read.pool.empty()) {
        return SettingsBlock(read);
    }
    // The change is made on a copy, since the block after the error line shows the flag already
    // off.
    StoredSettings held = read;
    held.main["PickRandomMessage"] = FlagShown(false);
    return "ERROR: Unable to load messages! Setting PickRandomMessage = 0!\n" + SettingsBlock(held);
}

std::uint32_t ByteSource::Next(std::uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    // Scales the top 24 bits of the state to the range below bound: 0x800000 with a bound of 6
    // gives 3. The product needs 64 bits once the bound passes 256. A bound of 0 gives 0.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(state >> 8) * bound) >> 24);
}

namespace {

// Beside the two proper headers stand ones that differ in case, spaces or brackets.
const char* const Sections[] = {
    "[Main]", "[Random Messages]", "[main]",          "[ Main ]", "[Main",
    "[]",     "[[Main]]",          "[Random Messages"};
// Beside the listed keys: names that are near one of them, or no key at all.
const char* const OtherKeys[] = {" Message ", "message",    "Message01", "Message02", "Message1",
                                 "Message99", "Message100", "Message00", "=",         ""};
const char* const Pieces[] = {"%n",
                              "%s",
                              "%x",
                              "%p",
                              "%08X",
                              "%%",
                              "%",
                              "%-999999s",
                              "%*d",
                              "{item name}",
                              "{quest name}",
                              "{br}",
                              "{item formid}",
                              "{quest formid}",
                              "{quest editorid}",
                              "{",
                              "}",
                              "=",
                              "[",
                              "]",
                              ";",
                              "\"",
                              "0x",
                              "-",
                              "2147483648",
                              " ",
                              "\t"};
// Holds the neighbours of the 32-bit limits, one above the largest signed value and one below the
// smallest, along with hexadecimal, octal, signed and exponent forms.
const char* const Numbers[] = {"1",          "0",           "-1",         "5",  "0x51", "0121",
                               "2147483648", "-2147483649", "0xFFFFFFFF", " 1", "+1",   "1e9"};
// The empty entry runs the next line on into this one.
const char* const LineEnds[] = {"\r\n", "\n", "\r", "\r\r\n", ""};

void AddValue(std::string& file, ByteSource& source) {
    // Often a number first, as the flags and the key code are read as numbers.
    if (source.Next(3) == 0) {
        file += Numbers[source.Next(sizeof Numbers / sizeof *Numbers)];
    }
    // One value in eight may take up to 1499 steps, enough to pass the reader's 599 bytes; the
    // others stay below 40. A step can add several bytes, since a piece counts as one.
    const std::uint32_t length = source.Next(8) == 0 ? source.Next(1500) : source.Next(40);
    for (std::uint32_t i = 0; i < length; ++i) {
        switch (source.Next(6)) {
        case 0:
            file += Pieces[source.Next(sizeof Pieces / sizeof *Pieces)];
            break;
        case 1:
            file += static_cast<char>(source.Next(256)); // NUL and high bytes among them
            break;
        default:
            // Four steps in six add a printable ASCII character, from the space to the tilde.
            file += static_cast<char>(' ' + source.Next(95));
            break;
        }
    }
}

} // namespace

// The order of the draws is part of the result: one more or one fewer changes everything generated
// after it from the same state.
std::string GeneratedSettingsFile(ByteSource& source) {
    std::string file;
    switch (source.Next(8)) {
    case 0:
        file += "\xEF\xBB\xBF";
        break;
    // The byte-order mark of little-endian UTF-16, though the text after it is written in single
    // bytes.
    case 1:
        file += "\xFF\xFE";
        break;
    default:
        break;
    }
    const std::uint32_t lines = source.Next(60);
    for (std::uint32_t i = 0; i < lines; ++i) {
        // Of twelve outcomes, two give a section header, one a line without a key, and nine a key
        // with a value. Headers and keys may repeat, so duplicates occur.
        const std::uint32_t kind = source.Next(12);
        if (kind < 2) {
            file += Sections[source.Next(sizeof Sections / sizeof *Sections)];
        } else if (kind == 2) {
            AddValue(file, source); // a line that is no key at all
        } else {
            // One draw covers both lists: numbers below the count of listed keys pick from those,
            // and the rest, less that count, index the other keys.
            const std::uint32_t key = source.Next(std::size(ListedKeys) + std::size(OtherKeys));
            file += key < std::size(ListedKeys) ? ListedKeys[key].name
                                                : OtherKeys[key - std::size(ListedKeys)];
            file += source.Next(10) == 0 ? " = " : "=";
            AddValue(file, source);
        }
        file += LineEnds[source.Next(sizeof LineEnds / sizeof *LineEnds)];
    }
    return file;
}

} // namespace testing_settings
