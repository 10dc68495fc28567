// Pieces of the preview's cases that the tables share: the texts that the preview prints for both
// refusal sites and for one warning.
#pragma once

#include <string>
#include <vector>

namespace preview_cases {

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

} // namespace preview_cases
