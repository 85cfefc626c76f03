// What every part of the library shares: how a failure is handed back, and
// how a piece of Shift-JIS text is pointed at.
#pragma once

#include <cstddef>

// Marks what the shared library exports; everything else stays inside it.
#define ZELKO_API __attribute__((visibility("default")))

namespace zelko {

inline constexpr std::size_t ERROR_SIZE = 512;

// A failure, as one line of English text for a person (no newline), cut to
// the room if it is longer. A function that fails fills it and returns
// false (or a failed step); it is left as it was on success. Nothing in
// the library prints or ends the process.
struct Error {
    char text[ERROR_SIZE] = {};
};

// Bytes of Shift-JIS text inside a buffer the library owns, valid as long
// as the call that handed them out says. Not NUL-terminated.
struct Text {
    const char* bytes = nullptr;
    std::size_t size = 0;
};

}  // namespace zelko
