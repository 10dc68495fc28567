// What a run of the preview works on, found from its command line: where the path leads, the
// settings file's bytes when there is one, and the plugin's file, checked to be one that the
// preview can load.
#pragma once

#include <string>

#include "CommandLine.h"
#include "Places.h"

namespace preview {

struct Inputs {
    Options options;
    Place place;
    bool hasSettings = false;
    std::string settingsText;
    std::wstring dll; // full path
};

// False, with the reason in `error`, when the path leads to no settings file that can be read, or
// there is no plugin to run.
bool FindInputs(Inputs& in, std::string& error);

} // namespace preview
