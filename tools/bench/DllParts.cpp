/*
 * Adds up the sizes in a GNU linker map by the part of the DLL they belong to. DllParts walks the
 * map line by line, remembering the output section it is in and a section name that was broken
 * off, and hands each input section's file to PartOf, which names the part. TakesNoRoom drops
 * sections before they are counted, and IsImportMember helps PartOf tell import libraries from
 * ordinary archives. What the map does not account for is left to one closing entry.
 */
#include "DllParts.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// The output sections of the map that take no room in the file.
bool TakesNoRoom(const std::string& section) {
    // rfind with position 0 can match only at the start, so it tests for a prefix: ".debug_info"
    // and ".debug_line" both count.
    return section == ".bss" || section.rfind(".debug", 0) == 0 ||
           section.rfind(".zdebug", 0) == 0 || section.rfind(".stab", 0) == 0 ||
           section == "/DISCARD/";
}

// "libkernel32s01471.o", "libkernel32h.o", "libmsvcrt_defs00141.o": the members of an import
// library, which hold the import tables and a jump through them per function.
bool IsImportMember(const std::string& member) {
    // The hyphen test matters for ordinary members: "libx_a-part.o" would otherwise pass below for
    // its final 't'.
    if (member.rfind("lib", 0) != 0 || member.find('-') != std::string::npos || member.size() < 6 ||
        member.compare(member.size() - 2, 2, ".o") != 0) {
        return false;
    }
    std::string stem = member.substr(0, member.size() - 2);
    if (stem.back() == 'h' || stem.back() == 't') {
        return true;
    }
    // Steps back over the closing digits, which must exist and follow an 's': "libkernel32s01471"
    // goes from 17 to 12, and the character at 11 is the 's'.
    std::size_t digits = stem.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(stem[digits - 1]))) {
        --digits;
    }
    return digits < stem.size() && digits > 0 && stem[digits - 1] == 's';
}

// The first test that matches decides, so their order counts; the file must not be empty, which
// the caller has checked.
std::string PartOf(const std::string& section, const std::string& file) {
    if (file == "dll stuff") {
        return section == ".edata" ? "export table" : "relocations";
    }
    if (file.find("version.rc.res") != std::string::npos) {
        return "version resource";
    }
    // The plugin's own objects, named relative to the build folder: plugin/..., notice/...
    if (file.find("tamsorrel") != std::string::npos && file[0] != '/') {
        return "plugin's code: " + file.substr(0, file.find('/')) + "/";
    }
    const std::size_t open = file.rfind('(');
    // The length leaves out both brackets: in "a.a(b.o)", 8 - 3 - 2 = 3 gives "b.o".
    if (open != std::string::npos &&
        IsImportMember(file.substr(open + 1, file.size() - open - 2))) {
        return "imports from Windows DLLs";
    }
    if (file.find("libstdc++") != std::string::npos) {
        return "C++ runtime (libstdc++)";
    }
    if (file.find("libgcc_eh") != std::string::npos) {
        return "unwinder (libgcc_eh)";
    }
    if (file.find("pthread") != std::string::npos) {
        return "winpthreads";
    }
    // Whatever no test above has caught lands here, so a newly linked library is counted under
    // this name until it gets a test of its own.
    return "C runtime start-up (mingw, libgcc)";
}

} // namespace

std::vector<DllPart> DllParts(const std::string& mapPath, std::uintmax_t fileSize) {
    std::ifstream map(mapPath);
    if (!map) {
        return {};
    }
    std::map<std::string, std::uintmax_t> bytes;
    std::string line, output, pending;
    bool inMemoryMap = false;
    while (std::getline(map, line)) {
        // A carriage return left in place would end up in the file name and spoil the exact
        // comparison with "dll stuff".
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // The map lists discarded input sections before this heading in the same form, and they
        // must not be counted.
        if (line.rfind("Linker script and memory map", 0) == 0) {
            inMemoryMap = true;
            continue;
        }
        if (!inMemoryMap || line.empty()) {
            continue;
        }
        std::istringstream fields(line);
        // Output sections start in the first column, while input sections are indented.
        if (line[0] == '.' || line[0] == '/') {
            fields >> output; // an output section
            pending.clear();
            continue;
        }
        std::string first;
        fields >> first;
        std::string name = pending;
        pending.clear();
        if (first.rfind(".", 0) == 0) {
            name = first;
            if (!(fields >> first)) {
                pending = name; // the name was too long: the rest follows on the next line
                continue;
            }
        }
        std::string size;
        // The name only has to be there: symbol lines have an address but no section name, and
        // fill lines start with neither a dot nor an address, so both drop out here.
        if (name.empty() || first.rfind("0x", 0) != 0 || !(fields >> size) ||
            size.rfind("0x", 0) != 0) {
            continue;
        }
        std::string file;
        // Reads to the end of the line, since a file name may contain spaces.
        std::getline(fields >> std::ws, file);
        if (file.empty() || TakesNoRoom(output)) {
            continue;
        }
        bytes[PartOf(output, file)] += std::stoull(size, nullptr, 16);
    }

    std::vector<DllPart> parts;
    std::uintmax_t counted = 0;
    for (const auto& [part, size] : bytes) {
        if (size > 0) {
            parts.push_back({part, size});
            counted += size;
        }
    }
    std::sort(parts.begin(), parts.end(),
              [](const DllPart& a, const DllPart& b) { return a.bytes > b.bytes; });
    // Added after the sort so that it stays last whatever its size. A file of 40960 bytes with
    // 38000 counted leaves 2960; the comparison keeps the unsigned difference from wrapping round.
    parts.push_back({"headers and section alignment", fileSize > counted ? fileSize - counted : 0});
    return parts;
}
