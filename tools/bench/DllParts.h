// What each part of the DLL costs in bytes of its file, read from the linker's map: the plugin's
// own code by folder, the C runtime's start-up, the import and export tables, the relocations, the
// version resource, and whatever else the linker took in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DllPart {
    std::string name;
    std::uintmax_t bytes;
};

// The parts, largest first, each the sum of the input sections that the map names for it in the
// sections that the file holds (all but the zero-filled ones). The last part is the rest of the
// file: its headers and the padding that aligns each section. Empty when the map cannot be read.
std::vector<DllPart> DllParts(const std::string& mapPath, std::uintmax_t fileSize);
