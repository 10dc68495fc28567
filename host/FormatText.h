// Formatting by the rules of printf into a fixed buffer, with the Windows runtime's own
// formatter, which knows the I32 size prefix of the plugin's formats. A text that does not fit
// is cut, and the buffer always ends in a zero.
#pragma once

#include <cstdarg>
#include <cstddef>

void FormatText(char* buffer, std::size_t size, const char* format, ...)
    __attribute__((format(ms_printf, 3, 4)));
void FormatTextList(char* buffer, std::size_t size, const char* format, va_list args);
