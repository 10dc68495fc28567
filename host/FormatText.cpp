#include "FormatText.h"

#include <cstdio>

void FormatTextList(char* buffer, std::size_t size, const char* format, va_list args) {
    if (size == 0) {
        return;
    }
    // The runtime's formatter does not end a text that it cuts with a zero: it gets one byte
    // less than the buffer, and that last byte is the zero.
    _vsnprintf(buffer, size - 1, format, args);
    buffer[size - 1] = '\0';
}

void FormatText(char* buffer, std::size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatTextList(buffer, size, format, args);
    va_end(args);
}
