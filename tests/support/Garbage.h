// Bytes that are no settings file at all, for the tests of what the plugin and the preview make
// of one: every byte value, NUL, line ends, brackets and equals signs among them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace testing_files {

// length bytes, the same for the same seed on every run.
std::string Garbage(std::size_t length, std::uint32_t seed);

} // namespace testing_files
