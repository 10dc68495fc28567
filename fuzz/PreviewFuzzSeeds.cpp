// Writes the seeds of the preview's fuzz run into a folder made afresh: every settings file of
// the preview's tests and the shipped one. The run then starts from the same files every time.
//   preview_fuzz_seeds <folder> <shipped tamsorrel.ini>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "SettingsFiles.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: preview_fuzz_seeds <folder> <shipped tamsorrel.ini>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "seeds");
    std::filesystem::create_directories(folder / "found");
    std::filesystem::copy_file(argv[2], folder / "seeds" / "shipped.ini");
    for (const release_files::NamedFile& file : release_files::SettingsFiles()) {
        std::ofstream(folder / "seeds" / (file.name + ".ini"), std::ios::binary) << file.bytes;
    }
    std::cout << release_files::SettingsFiles().size() + 1 << " seeds in " << folder << "\n";
    return 0;
}
