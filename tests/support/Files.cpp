/*
 * Gives each running test an empty folder, whole-file reads and writes, stamps that reveal a later
 * write, and a capture of standard output. FreshFolder builds its path from the program's name and
 * the running test's position, so a rerun finds and clears what the last run left. A capture keeps
 * its state in two file-wide variables, so only one can run at a time, and EndStdoutCapture needs
 * a BeginStdoutCapture before it.
 */
#include "Files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include "PluginHost.h"

namespace testing_files {

namespace {

// The running test's place among the program's tests, from 1, as --gtest_list_tests lists them;
// 0 outside any test.
int TestNumber() {
    const testing::UnitTest& program = *testing::UnitTest::GetInstance();
    int number = 0;
    for (int s = 0; s < program.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *program.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            // The count runs on across suites: after a suite of three tests, the second test of
            // the next suite gets 5.
            ++number;
            if (suite.GetTestInfo(t) == program.current_test_info()) {
                return number;
            }
        }
    }
    return 0;
}

// Files that a test made read-only, or a program under test left so, would stop the removal.
void MakeWritable(const std::filesystem::path& folder) {
    std::error_code ignored;
    // A folder that does not exist yet sets the error code instead of throwing, and the loop body
    // never runs.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
         !ignored && it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ignored);
    }
}

} // namespace

std::string FreshFolder() {
    const std::string program = sim::ProgramPath();
    const std::size_t slash = program.find_last_of('\\');
    // The program's name without folder and extension: in C:\out\tests.exe the slash is at 6 and
    // the dot at 12, so five characters from 7 on give "tests".
    const std::string name = program.substr(slash + 1, program.rfind('.') - slash - 1);
    const std::filesystem::path folder =
        Join(program.substr(0, slash), "scratch\\" + name + "\\" + std::to_string(TestNumber()));
    // Has to come before remove_all, whose form without an error code throws when it cannot delete
    // something.
    MakeWritable(folder);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

std::string Join(const std::string& folder, const std::string& relative) {
    std::string path = folder + "\\" + relative;
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // A missing or empty file inserts nothing and only marks the stream as failed, so the result
    // is an empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

// True for a folder as well, since only the lookup of attributes has to succeed.
bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // An ofstream creates no folders, so the parents are made first; ones that exist already are
    // no error.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

namespace {
int SavedStdout = -1;
std::string CapturePath;
} // namespace

void BeginStdoutCapture(const std::string& path) {
    // Text still in the buffer belongs to the old destination and would otherwise land in the
    // capture file.
    std::fflush(stdout);
    CapturePath = path;
    FILE* capture = std::fopen(path.c_str(), "wb");
    // The duplicate keeps the real standard output open while its descriptor points at the file.
    // The file stays open through that descriptor after the stream is closed.
    SavedStdout = _dup(_fileno(stdout));
    _dup2(_fileno(capture), _fileno(stdout));
    std::fclose(capture);
}

std::string EndStdoutCapture() {
    // The buffered rest must reach the file before the descriptor is switched back, or it would be
    // missing from the text read below.
    std::fflush(stdout);
    _dup2(SavedStdout, _fileno(stdout));
    _close(SavedStdout);
    SavedStdout = -1;
    std::string printed = ReadFile(CapturePath);
    std::string text;
    for (std::size_t i = 0; i < printed.size(); ++i) {
        // Drops a CR only directly before an LF: "a\r\nb" becomes "a\nb", a lone CR stays, and
        // "\r\r\n" becomes "\r\n".
        if (!(printed[i] == '\r' && i + 1 < printed.size() && printed[i + 1] == '\n')) {
            text += printed[i];
        }
    }
    return text;
}

namespace {
std::uint64_t LastWrite(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
           data.ftLastWriteTime.dwLowDateTime;
}
} // namespace

FileStamp BackdateAndStamp(const std::string& path, unsigned minute) {
    SYSTEMTIME old{};
    old.wYear = 2001;
    old.wMonth = 1;
    old.wDay = 1;
    // Minute 125 gives 02:05. Minute 1440 wraps round to 00:00, so files that need different times
    // need minutes below 1440.
    old.wHour = static_cast<WORD>(minute / 60 % 24);
    old.wMinute = static_cast<WORD>(minute % 60);
    FILETIME time;
    SystemTimeToFileTime(&old, &time);
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ADD_FAILURE() << "cannot set the times of " << path;
    } else {
        SetFileTime(file, &time, &time, &time);
        CloseHandle(file);
    }
    // Taken after the times are set, so the stamp holds the old time that a later write would
    // replace.
    return Stamp(path);
}

FileStamp Stamp(const std::string& path) {
    return {testing_files::ReadFile(path), LastWrite(path)};
}

} // namespace testing_files
