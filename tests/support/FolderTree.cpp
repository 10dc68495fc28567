/*
 * Walks a folder into a sorted map and compares two such maps as text, so a test can check all
 * effects of a run against one string. LogCreated sends a made-up tree through TreeChanges too,
 * which gives its expected text the same form and order as a real comparison.
 */
#include "FolderTree.h"

#include <filesystem>
#include <system_error>

#include "Files.h"
#include "PluginHost.h"

namespace testing_run {

FolderTree TakeTree(const std::string& folder) {
    FolderTree tree;
    std::error_code error;
    const std::filesystem::path root(folder);
    // A missing folder sets the error code and leaves the tree empty; an error during the walk
    // ends it with what was gathered so far.
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::string relative = std::filesystem::relative(it->path(), root).string();
        for (char& c : relative) {
            if (c == '/') {
                c = '\\';
            }
        }
        if (it->is_directory()) {
            // The closing backslash keeps a folder apart from a file of the same name, so one
            // replacing the other shows as a removal and an addition.
            tree[relative + "\\"] = "";
        } else {
            tree[relative] = testing_files::ReadFile(it->path().string());
        }
    }
    return tree;
}

std::string TreeChanges(const FolderTree& before, const FolderTree& after) {
    std::string changes;
    for (const auto& [path, bytes] : before) {
        const auto found = after.find(path);
        if (found == after.end()) {
            changes += "removed " + path + "\n";
        } else if (found->second != bytes) {
            changes += "changed " + path + "\n";
        }
    }
    // Added paths follow all removed and changed ones; each of the two groups is in path order by
    // itself.
    for (const auto& [path, bytes] : after) {
        if (!before.count(path)) {
            changes += "added " + path + "\n";
        }
    }
    return changes;
}

std::string LogCreated(const std::string& documents, const std::string& logName) {
    const std::string path =
        std::string("\\") + sim::LogFolderInDocuments + "\\" + sim::LogFileName;
    const std::size_t nameStart = path.rfind('\\') + 1;
    const std::string name = logName.empty() ? path.substr(nameStart) : logName;
    FolderTree created = {{documents + "\\", ""},
                          {documents + path.substr(0, nameStart) + name, ""}};
    for (std::size_t slash = path.find('\\', 1); slash < nameStart;
         slash = path.find('\\', slash + 1)) {
        created[documents + path.substr(0, slash + 1)] = "";
    }
    return TreeChanges({}, created);
}

} // namespace testing_run
