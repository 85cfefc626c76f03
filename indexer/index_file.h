// The index "zelko.idx": one 8-byte record per row, row 0 first, with no
// header, trailer or checksum.
#pragma once

#include <cstddef>

#include "replace_file.h"
#include "row_tracker.h"

inline constexpr char INDEX_FILE_NAME[] = "zelko.idx";
inline constexpr std::size_t INDEX_RECORD_SIZE = 8;
inline constexpr std::size_t INDEX_FILE_SIZE = ROW_COUNT * INDEX_RECORD_SIZE;  // 560

// The largest dictionary an index can describe: its blocks must be counted
// in 16 bits.
inline constexpr std::int64_t INDEX_OFFSET_LIMIT = 65536 * BLOCK_SIZE;  // 268435456

// Writes the record of one row: the low 16 bits of each field, low byte first.
void encode_record(const RowRecord& record, unsigned char out[INDEX_RECORD_SIZE]);

// Replaces "zelko.idx" in the current directory with the records of all rows.
ReplaceResult write_index(const RowRecord records[ROW_COUNT]);
