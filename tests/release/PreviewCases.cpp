// The table of the preview's cases, gathered from the files of one subject each; PreviewTest.cpp
// runs each in a test of its own.
#include "PreviewCases.h"

#include "PreviewCaseParts.h"

namespace preview_cases {

// GoogleTest calls this to describe a case in its output; without such a function it would fall
// back to dumping the bytes of the struct. It is found through the namespace of the parameter's
// type, so it has to stay in the same namespace as PreviewCase. It also stands outside the unnamed
// namespace, since a function in there could not be linked to from the test's own source file.
void PrintTo(const PreviewCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<PreviewCase> PreviewCases = Gathered(
    {PlayerCases, KeyCases, SectionCases, EncodingCases, PlaceCases, CommandLineCases, ValueCases});

} // namespace preview_cases
