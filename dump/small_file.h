// Reads a small file whole, never more than a fixed bound.
#pragma once

#include <cstddef>

enum class SmallFileRead {
    Whole,     // size bytes were read and the file ends there
    TooLarge,  // the file holds more than the capacity
    Failed,    // problem says why
};

struct SmallFile {
    std::size_t size = 0;
    char problem[160] = {};  // after Failed: "cannot open: ...", "is a directory", ...
};

// Reads the file at path into bytes, which holds capacity bytes. At most
// one byte beyond the capacity is read, to tell a full file from a larger one.
SmallFileRead read_small_file(const char* path, unsigned char* bytes, std::size_t capacity, SmallFile& file);
