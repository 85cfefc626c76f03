// The separators of an entry line, found in one pass: its first ";", its
// "/"s and the LF that ends it, for a checker that reads the words of lines
// already proven well formed.
#pragma once

#include <cassert>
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

// The kernels: a byte at a time, the reference; and on x86-64 sixteen
// bytes at a time where sixteen are left before end, with SSE2.
LineSeparators separators_of_bytes(const char* line, const char* end);
LineSeparators separators_of_sse2(const char* line, const char* end);

// For the kernels. Goes on a byte at a time from at, the LF not yet found,
// from what found holds so far: the reference from 0, and the end of a
// wider kernel. (Locals, not found's fields, so that the counts stay in
// registers and the caller's next line does not wait on a store.)
inline void separators_from(LineSeparators& found, const char* line, std::size_t at,
                                   [[maybe_unused]] const char* end)
{
    std::size_t first_semicolon = found.semicolon;
    int slashes = found.slashes;
    for (;; ++at) {
        assert(line + at < end);
        char byte = line[at];
        if (byte == '\n')
            break;
        if (byte == ';') {
            if (first_semicolon == 0)
                first_semicolon = at;
        } else if (byte == '/') {
            if (slashes < SLASHES_KEPT)
                found.slash[slashes] = static_cast<std::uint16_t>(at);
            slashes += 1;
        }
    }
    found.semicolon = first_semicolon;
    found.slashes = slashes;
    found.lf = at;
}
