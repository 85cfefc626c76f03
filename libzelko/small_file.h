// Opening an input file by name, and reading a small one whole, never more
// than a fixed bound: the index and the keymap are read this way.
#pragma once

#include <cstddef>

#include "zelko/common.h"

namespace zelko {

// Opens path for reading; fails with "is a directory" or "cannot open: ...".
bool open_input(const char* path, int& fd, Error& error);

enum class SmallRead {
    Whole,     // size bytes were read and the file ends there
    TooLarge,  // the file holds more than the capacity
    Failed,    // error says why: "cannot read: ..."
};

// Reads from fd into bytes, which holds capacity bytes. At most one byte
// beyond the capacity is read, to tell a full file from a larger one.
SmallRead read_small(int fd, unsigned char* bytes, std::size_t capacity, std::size_t& size, Error& error);

}  // namespace zelko
