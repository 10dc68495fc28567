// Paths of the checkout's own files, the build's and the source's, which the build knows as Unix
// paths, as the test bed's programs under Wine open them: through drive Z, the Unix root, and by
// ANSI paths. The checkout may lie deep, or in folders whose names hold blanks or letters of any
// language; a folder's short (8.3) path is short and plain ASCII whatever its long one holds.
#pragma once

#include <string>

namespace sim {

// UTF-8 text, such as a path of the build, as Windows' wide functions take it.
std::wstring Utf16(const std::string& text);

// The Windows path of a Unix path of the checkout.
std::string WindowsPathOf(const std::string& unixPath);

// A Windows path, given in UTF-8 or UTF-16, as the ANSI functions take it: its folder by the
// folder's short path as far as the folder exists, the name at its end as it is, so that a program
// loaded, a file opened or a folder entered by it keeps its own name.
std::string ShortPath(const std::string& windowsPath);
std::string ShortPath(std::wstring windowsPath);

} // namespace sim
