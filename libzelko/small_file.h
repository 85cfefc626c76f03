// Opening an input file by name, refusing at once what is no regular
// file, and reading a small one whole, never more than a fixed bound: the
// index and the keymap are read this way.
#pragma once

#include <cstddef>

#include "zelko/zelko.h"

namespace zelko {

// Opens path for reading without waiting (a named pipe with no writer
// would block an open for ever) and takes it only if fstat says it is a
// regular file. ZELKO_CANNOT_OPEN or ZELKO_NOT_REGULAR_FILE otherwise,
// the message starting with the path; ok sets fd.
zelko_status open_input(const char* path, int& fd, zelko_error* error);

enum class SmallRead {
    Whole,     // size bytes were read and the file ends there
    TooLarge,  // the file holds more than the capacity
    Failed,    // error says why: ZELKO_CANNOT_READ, named
};

// Reads from fd into bytes, which holds capacity bytes. At most one byte
// beyond the capacity is read, to tell a full file from a larger one.
SmallRead read_small(int fd, const char* name, unsigned char* bytes, std::size_t capacity, std::size_t& size,
                     zelko_error* error);

}  // namespace zelko
