// The lookup inside the library: the reading, where the lookup stands in
// its row, the buffer the row is read into, and the entry found.
#pragma once

#include <cstddef>
#include <cstdint>

#include "entry_line.h"
#include "kernels.h"
#include "zelko/zelko.h"

namespace zelko {

// Bytes asked of the file at once: a row under the limit (at most five
// blocks) in one read, the last row a chunk at a time.
inline constexpr std::size_t LOOKUP_CHUNK = std::size_t{1} << 17;  // the read area's block

}  // namespace zelko

struct ReadArea;

struct zelko_lookup {
    const zelko_dictionary* dictionary = nullptr;
    ReadArea* area = nullptr;  // the chunk is its block

    char needle[4 + LONGEST_LINE] = {};  // CR LF ":" and the reading (";" after it for an exact match)
    std::size_t needle_size = 0;
    std::size_t reading_size = 0;
    zelko_match match = ZELKO_EXACT;
    int row = -1;
    bool done = true;
    bool first_chunk = false;
    // The search for the needle: the chosen kernel's, taken at the start.
    decltype(KernelSet::find_needle) find_needle = nullptr;

    // Positions are offsets from the chunk's start (data()): the carried
    // part of a line lies before it, at negative offsets.
    std::int64_t data_offset = 0;  // the file offset of data()[0]
    std::int64_t read_at = 0;      // the next file offset to read
    std::int64_t row_end = 0;
    long checked = 0;  // the lines before it are checked entries of the row
    long scan = 0;     // the lines before it were searched for the reading
    long fill = 0;     // the bytes read end here

    // The entry found.
    std::int64_t entry_offset = 0;
    const char* header = nullptr;
    std::size_t header_size = 0;
    const char* word = nullptr;       // the next word starts here
    const char* last_slash = nullptr;  // the line's final "/"

    // What was read, for the tests: how many reads, and the range they covered.
    long reads = 0;
    std::int64_t read_from = 0;

    unsigned char* data();  // the area's block
};
