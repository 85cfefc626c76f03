// Where the decoders and checks of this folder describe what they refuse:
// a caller's buffer that receives one line of text.
#pragma once

#include <cstddef>

struct Problem {
    char* text;
    std::size_t size;
};

// Writes the formatted problem into its room; returns false, so that a check
// can end with `return refuse(...)`.
bool refuse(Problem problem, const char* format, ...) __attribute__((format(printf, 2, 3)));
