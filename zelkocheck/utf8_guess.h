// Telling a file saved as UTF-8 from a Shift-JIS one, line by line.
#pragma once

#include <cstddef>

// The index of the first byte of 0x80 or above, or -1 if the bytes are ASCII.
long first_high_byte(const char* bytes, std::size_t count);

// True if every byte of 0x80 or above belongs to a well-formed UTF-8
// character of two to four bytes, and there is at least one. Shift-JIS text
// hardly ever reads so: its lead bytes 0x81-0x9F and its hiragana's trail
// bytes 0x9F-0xF1 stand where UTF-8 cannot have them.
bool reads_as_utf8(const char* bytes, std::size_t count);
