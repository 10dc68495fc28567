// Settings files that no mod author means to write, for the tests of what the plugin makes of one:
// bytes that are no settings file at all, and the files that both the tests of the settings code
// and those of the real DLL read, each once here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace testing_files {

// length bytes of every value, NUL, line ends, brackets and equals signs among them; the same for
// the same seed on every run.
std::string Garbage(std::size_t length, std::uint32_t seed);

// printf's directives of every kind, which a value must never be taken for.
inline constexpr const char* FormatDirectives = "%n%s%x%p%08X%%%-99999s%*d%n";

// 256 KB of garbage.
std::string BinaryGarbage();
// Keys of both sections, but no section header: every key keeps its built-in value.
std::string NoSections();
// Saved as UTF-8 with its byte-order mark, with letters beyond ASCII in every text.
std::string Utf8ByteOrderMark();
// 10 MB: a Message at its start, then keys that the plugin does not know, then the keys and the
// pool's message at its end.
std::string TenMegabytes();

} // namespace testing_files
