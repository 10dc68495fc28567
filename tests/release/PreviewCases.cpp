// The table of the preview's cases, gathered from the files of one subject each; PreviewTest.cpp
// runs each in a test of its own.
#include "PreviewCases.h"

#include <utility>

namespace preview_cases {

void PrintTo(const PreviewCase& c, std::ostream* out) {
    *out << c.name;
}

namespace {

std::vector<PreviewCase> AllCases() {
    std::vector<PreviewCase> cases;
    for (auto subject : {PlayerCases, KeyCases, SectionCases, EncodingCases, PlaceCases,
                         CommandLineCases, ValueCases}) {
        for (PreviewCase& c : subject()) {
            cases.push_back(std::move(c));
        }
    }
    return cases;
}

} // namespace

const std::vector<PreviewCase> PreviewCases = AllCases();

} // namespace preview_cases
