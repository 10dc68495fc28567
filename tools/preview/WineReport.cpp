// The report of WineReport.h.
#include "WineReport.h"

#include <vector>

#include "PoolChecks.h"

namespace preview {
namespace {

// The settings in which the two readings differ, as the game reads them.
std::vector<std::string> GameReadsOtherwise(const PluginReading& game, const PluginReading& wine) {
    std::vector<std::string> lines;
    for (const MainKey<std::string>& key : MainKeys<std::string>) {
        if (SettingLine(game, key) != SettingLine(wine, key)) {
            lines.push_back(SettingLine(game, key));
        }
    }
    if (game.pool != wine.pool) {
        lines.push_back(std::to_string(game.pool.size()) +
                        (game.pool.size() == 1 ? " message in " : " messages in ") + PoolName());
        for (const PoolEntry& entry : game.pool) {
            lines.push_back("  " + entry.key + " = '" + entry.text + "'");
        }
    }
    return lines;
}

} // namespace

std::string WineReadsOtherwise(const IniFile& game, const PluginReading& gameReading,
                               const PluginReading& wineReading) {
    if (gameReading == wineReading) {
        return {};
    }
    std::string text = "This preview runs under Wine, whose reader reads the file otherwise than "
                       "Windows' here:\n";
    for (std::size_t point = 0; point < DivergenceKinds; ++point) {
        const DivergentLines& lines = game.divergences[point];
        if (lines.count == 0) {
            continue;
        }
        const std::string where = lines.first ? "line " + std::to_string(lines.first) + ": " : "";
        const std::string more = lines.count > 1
                                     ? " (and " + std::to_string(lines.count - 1) +
                                           (lines.count == 2 ? " more line)" : " more lines)")
                                     : "";
        text += "  " + where + HowWineReadsOtherwise(static_cast<Divergence>(point)) + more + "\n";
    }
    text += "The game, on Windows, reads otherwise:\n";
    for (const std::string& line : GameReadsOtherwise(gameReading, wineReading)) {
        text += "  " + line + "\n";
    }
    return text;
}

} // namespace preview
