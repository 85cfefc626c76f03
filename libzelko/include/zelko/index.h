// The row index "zelko.idx": 70 records of four 16-bit fields, one per row
// of hiragana, telling where that row's entries lie in the dictionary in
// 4096-byte blocks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zelko/common.h"

namespace zelko {

inline constexpr char INDEX_FILE_NAME[] = "zelko.idx";
inline constexpr int ROW_COUNT = 70;                  // row 0 is ん, row 69 is あ
inline constexpr std::int64_t BLOCK_SIZE = 4096;
inline constexpr std::int64_t ROW_SIZE_LIMIT = 16383;  // but for the last row with entries
inline constexpr std::size_t INDEX_SIZE = 560;         // bytes of an index file

struct IndexRow {
    unsigned SS = 0, EB = 0, SN = 0, RB = 0;  // the four fields as the file holds them
    bool has_entries = false;                 // SN or RB is not 0
    // The byte range [start, end) of the row in the dictionary. A row starts
    // where the nearest earlier row with entries ends, or at 0; an empty
    // row ends where it starts.
    std::int64_t start = 0;
    std::int64_t end = 0;
};

struct Index {
    IndexRow rows[ROW_COUNT];
};

// Reads an index from fd (its position is where reading starts) and
// decodes its fields into index. Fails when fd cannot be read or does not
// hold exactly INDEX_SIZE bytes; at most one byte more is read to tell.
// The fields are not checked against each other: see check_index.
ZELKO_API bool read_index(int fd, Index& index, Error& error);

// Opens the file at path and reads it as read_index does. Fails also when
// it cannot be opened or is a directory.
ZELKO_API bool load_index(const char* path, Index& index, Error& error);

// True when every row is what the index builder writes: SN = EB - SS, RB
// below 4096, SS the block of the row's start, a row with entries ending
// after its start and, but for the last row with entries, holding at most
// ROW_SIZE_LIMIT bytes. Otherwise false, naming the first row that is not.
ZELKO_API bool check_index(const Index& index, Error& error);

// load_index, then check_index: an index that can be trusted.
ZELKO_API bool open_index(const char* path, Index& index, Error& error);

// Where the last row with entries ends: the length of the dictionary's
// lines that the index describes; 0 when no row has entries.
ZELKO_API std::int64_t index_end(const Index& index);

// "row 64 (か)": a row's number and its head as UTF-8, for messages.
// row is 0 to ROW_COUNT - 1.
inline constexpr std::size_t ROW_LABEL_SIZE = 32;
ZELKO_API void row_label(int row, char (&label)[ROW_LABEL_SIZE]);

// The row's head as its two Shift-JIS bytes. row is 0 to ROW_COUNT - 1.
ZELKO_API Text row_head(int row);

// The row whose head is the first character of the Shift-JIS text, or -1
// when the text does not start with one of the 70 heads.
ZELKO_API int row_of_reading(const char* reading, std::size_t size);

}  // namespace zelko
