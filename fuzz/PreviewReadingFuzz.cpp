// Feeds arbitrary bytes to the preview's reading and checks of a settings file, the whole way
// that a mod author's file takes before the plugin runs: both readers' readings of it, the
// warnings, and the report that a run under Wine gives. Beside the sanitizers' watch, it holds
// what must be true of any file: the plugin gets texts that fit its buffer and a pool of at most
// 99 messages; the two readings differ only where the reading noted a point at which the readers
// part ways, and the report says something exactly then; every warning names a line of the file;
// and whatever the preview prints of it is valid UTF-8, without a NUL that would cut it short or
// a line break inside a line.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "CodePages.h"
#include "IniFile.h"
#include "PluginReading.h"
#include "SettingsCheck.h"
#include "WineReport.h"

namespace {

using namespace preview;

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// Valid UTF-8, written apart from the conversions under test: no stray or missing continuation
// byte, no overlong form, no surrogate, nothing past U+10FFFF.
bool IsUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const std::size_t length = lead < 0x80   ? 1
                                   : lead < 0xC2 ? 0
                                   : lead < 0xE0 ? 2
                                   : lead < 0xF0 ? 3
                                   : lead < 0xF5 ? 4
                                                 : 0;
        if (length == 0 || at + length > bytes.size()) {
            return false;
        }
        std::uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(bytes[at + i]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            c = c << 6 | (next & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return false;
        }
        at += length;
    }
    return true;
}

// A text as the preview prints it, in UTF-8.
void CheckShown(const std::string& shown, bool oneLine, const char* what) {
    Check(IsUtf8(shown), what);
    Check(shown.find('\0') == std::string::npos, what);
    Check(shown.find('\r') == std::string::npos, what);
    Check(!oneLine || shown.find('\n') == std::string::npos, what);
}

// A text of the code page as the preview prints it.
void CheckPrinted(const std::string& text, bool oneLine, const char* what) {
    CheckShown(Shown(text), oneLine, what);
}

void CheckText(const std::string& text, const char* what) {
    Check(text.size() <= MaxSettingLength && text.find('\0') == std::string::npos, what);
}

void CheckReading(const PluginReading& reading) {
    for (const MainKey<std::string>& key : MainKeys<std::string>) {
        if (key.kind == SettingKind::Text) {
            CheckText(reading.*key.text, "a text of the Main section fits the plugin's buffer");
        }
        CheckPrinted(SettingLine(reading, key), true, "a line of the settings block");
    }
    Check(reading.pool.size() <= MaxPoolEntries, "the pool holds at most 99 messages");
    for (const PoolEntry& entry : reading.pool) {
        CheckText(entry.text, "a message of the pool fits the plugin's buffer");
        Check(!entry.text.empty(), "the pool holds no empty message");
    }
}

// "line N: ..." names a line of the file.
void CheckLineNumber(const std::string& warning, int lines) {
    if (warning.compare(0, 5, "line ") != 0) {
        return;
    }
    const long line = std::strtol(warning.c_str() + 5, nullptr, 10);
    Check(line >= 1 && line <= lines, "a warning names a line of the file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const IniFile game(bytes, WindowsReading), wine(bytes, WineReading);
    const PluginReading gameReading = ReadAsThePlugin(game), wineReading = ReadAsThePlugin(wine);
    CheckReading(gameReading);
    CheckReading(wineReading);

    const bool noted = std::any_of(game.divergences.begin(), game.divergences.end(),
                                   [](const DivergentLines& lines) { return lines.count > 0; });
    Check(noted || gameReading == wineReading,
          "the readers read alike where the reading notes no point at which they part ways");

    for (const std::string& warning : CheckSettings(game)) {
        CheckShown(warning, true, "a warning");
        CheckLineNumber(warning, game.lines);
    }
    const std::string report = WineReadsOtherwise(game, gameReading, wineReading);
    Check(report.empty() == (gameReading == wineReading),
          "the report of a run under Wine tells exactly when the readings differ");
    CheckPrinted(report, false, "the report of a run under Wine");
    return 0;
}
