// How the library's functions fill an Error.
#pragma once

#include "zelko/common.h"

namespace zelko {

// Writes the formatted message into error, cut to its room; returns false,
// so that a check can end with `return fail(...)`.
bool fail(Error& error, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Puts "path: " before the message error holds; returns false.
bool fail_in(Error& error, const char* path);

}  // namespace zelko
