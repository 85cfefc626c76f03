// The separators of an entry line, found in one pass: its first ";", its
// "/"s and the LF that ends it, for a checker that reads the words of lines
// already proven well formed.
#pragma once

#include <cstddef>
#include <cstdint>

// Slashes whose places are kept; past them they are only counted.
inline constexpr int SLASHES_KEPT = 66;

struct LineSeparators {
    std::size_t semicolon = 0;  // the first ";", 0 if none
    std::size_t lf = 0;
    int slashes = 0;                    // counted on past SLASHES_KEPT
    std::uint16_t slash[SLASHES_KEPT];  // the first slashes, as many as it holds
};

// The separators of the line at line, which starts with ':' (a ';' at 0
// would read as none) and ends in an LF before end, with the kernel chosen
// (kernels.h).
LineSeparators separators_of(const char* line, const char* end);

// Goes on a byte at a time from at, the LF not yet found: the reference
// from 0, and the end of a wider kernel.
LineSeparators separators_from(LineSeparators found, const char* line, std::size_t at, const char* end);

// The kernels: a byte at a time, the reference; and on x86-64 sixteen
// bytes at a time where sixteen are left before end, with SSE2.
LineSeparators separators_of_bytes(const char* line, const char* end);
LineSeparators separators_of_sse2(const char* line, const char* end);
