// Scratch folders and whole-file reads and writes for tests, in Windows paths.
#pragma once

#include <string>

namespace testing_files {

// A new, empty folder for the running test, beside the test program.
std::string FreshFolder();

// The folder with every separator written as a backslash.
std::string Join(const std::string& folder, const std::string& relative);

std::string ReadFile(const std::string& path);  // empty when missing
bool FileExists(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// Sends what the process prints on standard output into a file until the capture ends, and
// hands back what was printed. Whether the runtime writes a line end there as CR LF depends on
// what the stream is connected to, so line ends come back as a single LF.
void BeginStdoutCapture(const std::string& path);
std::string EndStdoutCapture();

} // namespace testing_files
