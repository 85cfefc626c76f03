// The index of a fuzzed dictionary, built as dicrows builds it: the
// dictionary pass over the lines, then the records encoded by the index
// writer. A dictionary that dicrows refuses at a line is cut before that
// line, so that most inputs still give a pair the library opens.
#pragma once

#include <cstddef>
#include <cstdint>

#include "index_format.h"

struct BuiltIndex {
    std::size_t accepted = 0;   // bytes of the lines taken: the entries end here
    std::size_t file_size = 0;  // bytes of the dictionary the index describes
    unsigned char bytes[INDEX_FILE_SIZE] = {};
};

// Builds the index of the size bytes at bytes, or of the longest run of
// whole lines at their start that dicrows takes. The dictionary described
// is the first file_size bytes. False only for a dictionary too large for
// an index.
bool build_index(const std::uint8_t* bytes, std::size_t size, BuiltIndex& built);
