// Paths of the build tree, which the build knows as Unix paths, as programs under Wine name
// them: the Unix root is drive Z.
#pragma once

#include <string>

namespace sim {

inline std::string WindowsPathOf(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

} // namespace sim
