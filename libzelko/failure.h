// How the library's functions fill a zelko_error.
#pragma once

#include <cstddef>

#include "zelko/zelko.h"

namespace zelko {

// Sets error's status and writes the formatted message into it, in the
// catalog's words for format, cut to its room, control characters
// escaped; error may be null. Returns status, so that a check can end
// with `return fail(...)`.
zelko_status fail(zelko_error* error, zelko_status status, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// A copy of text on the heap, for delete[]; null when there is no memory.
char* copy_of(const char* text);

// A copy of path for later messages, cut to PATH_SHOWN_MAX bytes.
inline constexpr std::size_t PATH_SHOWN_MAX = 256;
void keep_path(char (&kept)[PATH_SHOWN_MAX], const char* path);

}  // namespace zelko
