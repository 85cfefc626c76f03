// The row index inside the library: the bytes of the file, the rows
// decoded from them, and the name its messages give it.
#pragma once

#include <cstdint>

#include "failure.h"
#include "index_format.h"
#include "zelko/zelko.h"

struct IndexRow {
    unsigned SS = 0, EB = 0, SN = 0, RB = 0;  // the four fields as the file holds them
    bool has_entries = false;                 // SN or RB is not 0
    std::int64_t start = 0;                   // the byte range [start, end) in the dictionary
    std::int64_t end = 0;
};

struct zelko_index {
    unsigned char bytes[INDEX_FILE_SIZE] = {};
    IndexRow rows[ROW_COUNT];
    std::int64_t end = 0;        // where the last row with entries ends, or 0
    int last_with_entries = -1;  // that row, or -1
    char name[zelko::PATH_SHOWN_MAX] = {};
};

namespace zelko {

// Reads an index from fd into index, without checking its rows.
zelko_status read_index(int fd, const char* name, zelko_index& index, zelko_error* error);

// Decodes size bytes into index, without checking its rows.
zelko_status decode_index(const unsigned char* bytes, std::size_t size, const char* name, zelko_index& index,
                          zelko_error* error);

// Whether the rows fit together as dicrows writes them.
zelko_status check_index(const zelko_index& index, zelko_error* error);

// Opens the file at path, reads and checks it.
zelko_status open_index(const char* path, zelko_index& index, zelko_error* error);

// "row 64 (か)": a row's number and its head as UTF-8, for messages.
// row is 0 to ROW_COUNT - 1.
inline constexpr std::size_t ROW_LABEL_SIZE = 32;
void row_label(int row, char (&label)[ROW_LABEL_SIZE]);

}  // namespace zelko
