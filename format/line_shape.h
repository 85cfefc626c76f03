// One pass over an entry line that finds the bytes the syntax rules test.
#pragma once

#include <cstddef>

// What the rules need to know of a line, gathered in one pass over the
// bytes before its first NUL.
struct LineShape {
    bool has_tab = false;
    bool inner_colon = false;  // a ':' after the first byte
    long first_slash = -1;     // index of the first '/', -1 if none
    int semicolons = 0;        // counted up to 2: more make no difference
    bool empty_word = false;   // a "//"
    int slashes = 0;
};

// With the kernel chosen (kernels.h).
LineShape shape_of(const char* line, std::size_t length);

// The kernels: a byte at a time, the reference that the others are tested
// against; and on x86-64 32 bytes at a time, with SSE2.
LineShape shape_of_bytes(const char* line, std::size_t length);
LineShape shape_of_sse2(const char* line, std::size_t length);
