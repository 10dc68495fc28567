// Settings files that the release tests run on, each under a name of its own: those of the
// preview's cases, and more that try the corners of the profile reader (quotes, blanks, line ends,
// NUL characters, byte-order marks, numbers). The reading test reads every one of them.
#pragma once

#include <string>
#include <vector>

namespace release_files {

struct NamedFile {
    std::string name;
    std::string bytes;
};

const std::vector<NamedFile>& SettingsFiles();

// The file of that name; throws std::out_of_range for a name the table does not hold.
const std::string& SettingsFileNamed(const std::string& name);

} // namespace release_files
