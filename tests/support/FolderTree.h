// Every folder and file below a folder, with the bytes of each file. Taken before and after a run
// of the plugin, two trees show whatever it created, changed or removed, wherever that was.
#pragma once

#include <map>
#include <string>

namespace testing_run {

// Relative path (backslashes) to the file's bytes; a folder's path ends in a backslash and maps to
// an empty text.
using FolderTree = std::map<std::string, std::string>;

// Empty when the folder does not exist.
FolderTree TakeTree(const std::string& folder);

// One line per path that was added, removed or changed ("added ", "removed ", "changed " and the
// path), in path order; empty when the trees are the same.
std::string TreeChanges(const FolderTree& before, const FolderTree& after);

// The changes of a run that created the log in a Documents folder that did not exist before, with
// the folders on the way to it. documents is relative to the tree's folder; the log has the
// plugin's own name unless another is given.
std::string LogCreated(const std::string& documents, const std::string& logName = {});

} // namespace testing_run
