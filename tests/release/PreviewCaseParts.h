// Pieces of the preview's cases that the tables share: the texts that the preview prints for both
// refusal sites, for one warning, for the plugin's log of the built-in values and for a run under
// Wine that reads the file otherwise than Windows.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "PreviewCases.h"

namespace preview_cases {

// The plugin's log with the built-in values, as the preview shows it.
inline const std::string BuiltInLog =
    "The plugin's log, Documents\\My Games\\Skyrim\\SKSE\\tamsorrel.log:\n"
    "  query\n  load\n  == Settings ==\n"
    "  Message = '{item name} locked by: {quest name}'\n"
    "  FallbackMessage = 'Quest Item!'\n"
    "  QuestItemOverrideKey = 0x0\n  DetailedLog = 0\n"
    "  ShowMessageBox = 0\n  PickRandomMessage = 0\n"
    "  ==============\n  done\n\n";

// The start of what a run under Wine says when Wine reads the file otherwise, and the line above
// what the player sees then.
inline const std::string WineReadsOtherwise =
    "This preview runs under Wine, whose reader reads the file otherwise than Windows' here:\n";
inline const std::string WindowsReadingBelow =
    "\nBelow is Windows' reading, the game's: the plugin ran on the settings as Windows reads "
    "them, because Wine's reader, on which this preview runs, reads them otherwise.\n";

// The text the preview shows for a refusal at both sites of one sample item.
inline std::vector<std::string> BothSites(const std::string& shown) {
    return {"site A  " + shown, "site B  " + shown};
}

inline std::vector<std::string> operator+(std::vector<std::string> a,
                                          const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::vector<std::string> OneWarning(const std::string& warning) {
    return {"Warnings about the settings file:\n  " + warning + "\n\n"};
}

// The cases of the tables, one table after the other.
inline std::vector<PreviewCase>
Gathered(std::initializer_list<std::vector<PreviewCase> (*)()> tables) {
    std::vector<PreviewCase> cases;
    for (auto table : tables) {
        for (PreviewCase& c : table()) {
            cases.push_back(std::move(c));
        }
    }
    return cases;
}

} // namespace preview_cases
