// The places of a preview case made on disk, and the case's texts with their folder put in, for
// the tests that run the preview on the cases.
#pragma once

#include <string>

#include "PreviewCases.h"

namespace preview_places {

// The folder or file to name for the case, with the case's files in place: a game folder holds
// TESV.exe and the plugin in Data\SKSE\Plugins, a mod folder the plugin in SKSE\Plugins.
std::string MakePlace(const preview_cases::PreviewCase& c, const std::string& folder);

// The case's text with the folder of its places put in for GivenFolder.
std::string InGivenFolder(std::string text, const std::string& given);

} // namespace preview_places
