// A shortcut (.lnk) given instead of a folder or a file, as when a shortcut on the desktop is
// dropped onto the preview: known by its name or by its first bytes, and where it leads, read
// through the shell's own shortcut functions.
#pragma once

#include <string>

namespace preview {

// True when the file is a shortcut; `target` is the path that it leads to, or empty when the shell
// cannot tell.
bool IsShortcut(const std::wstring& path, std::wstring& target);

} // namespace preview
