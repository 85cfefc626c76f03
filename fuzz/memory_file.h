// The fuzz input as a file that lives only in memory, so the code under
// test reads it through its usual descriptor or path and nothing touches
// the disk.
#pragma once

#include <cstddef>
#include <cstdint>

struct MemoryFile {
    int fd = -1;
    char path[32] = {};  // "/proc/self/fd/N", for code that opens by name
};

// Holds the bytes, with the file offset at 0. Aborts if the system has no
// room: a fuzz run cannot go on without its input.
MemoryFile memory_file(const std::uint8_t* bytes, std::size_t size);

void close_memory_file(MemoryFile& file);
