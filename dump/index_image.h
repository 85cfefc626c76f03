// Decodes the bytes of an index file (laid out as index_format.h says) and
// derives the byte range of each row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "index_format.h"
#include "kana_rows.h"

struct IndexRow {
    unsigned SS = 0, EB = 0, SN = 0, RB = 0;
    bool has_entries = false;  // SN or RB is not 0
    // The byte range [start, end) of the row in the dictionary. A row starts
    // where the nearest earlier row with entries ends, or at 0; an empty
    // row ends where it starts.
    std::int64_t start = 0;
    std::int64_t end = 0;
};

struct Index {
    IndexRow rows[ROW_COUNT];
};

void decode_index(const unsigned char (&bytes)[INDEX_FILE_SIZE], Index& index);

// Returns true if every row is what the index builder writes: SN = EB - SS,
// RB below 4096, SS the block of the row's start, a row with entries ending
// after its start and, but for the last row with entries, holding at most
// ROW_SIZE_LIMIT bytes. Otherwise returns false with one line in error about
// the first row that is not.
bool check_index(const Index& index, char* error, std::size_t error_size);

// "row 64 (か)": a row's number and its head as UTF-8.
inline constexpr std::size_t ROW_LABEL_SIZE = 32;
void row_label(int row, char (&label)[ROW_LABEL_SIZE]);
