// Scratch folders and whole-file reads and writes for tests, in Windows paths.
#pragma once

#include <cstdint>
#include <string>

namespace testing_files {

// A new, empty folder for the running test, beside the test program: scratch\<program>\<number>,
// by the test's number in the program (as --gtest_list_tests counts), on the program folder's
// short path. The short names leave the tests room below it wherever the checkout lies.
std::string FreshFolder();

// The folder with every separator written as a backslash.
std::string Join(const std::string& folder, const std::string& relative);

std::string ReadFile(const std::string& path); // empty when missing
bool FileExists(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// The file's bytes and last write time, to show that nothing wrote it.
struct FileStamp {
    std::string bytes;
    std::uint64_t lastWrite;
};
// Sets the file's times far back first (by `minute`, a minute of that day), so that any later
// write shows. The platform's profile reader keeps a file it has read while its time stays the
// same, so files written one after another under one name need times of their own.
FileStamp BackdateAndStamp(const std::string& path, unsigned minute = 0);
FileStamp Stamp(const std::string& path);
inline bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.bytes == b.bytes && a.lastWrite == b.lastWrite;
}

// Sends what the process prints on standard output into a file until the capture ends, and
// hands back what was printed. Whether the runtime writes a line end there as CR LF depends on
// what the stream is connected to, so line ends come back as a single LF.
void BeginStdoutCapture(const std::string& path);
std::string EndStdoutCapture();

} // namespace testing_files
