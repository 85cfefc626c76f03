// The index "zelko.idx": one 8-byte record per row of the kana row table,
// row 0 first, with no header, trailer or checksum. Each field is an
// unsigned 16-bit number, low byte first:
//
//   offset  field  meaning
//   0       SS     start block: the row's start offset / 4096
//   2       EB     end block: the row's end offset / 4096
//   4       SN     block span: EB - SS
//   6       RB     end remainder: the row's end offset % 4096
//
// A row with SN = 0 and RB = 0 has no entries. A row starts where the
// nearest earlier row with entries ends, or at offset 0; it ends at
// EB * 4096 + RB.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kana_rows.h"

inline constexpr char INDEX_FILE_NAME[] = "zelko.idx";

inline constexpr std::int64_t BLOCK_SIZE = 4096;
// A row may hold this many bytes of entry lines, but for the row of the
// last entry, which may hold any number.
inline constexpr std::int64_t ROW_SIZE_LIMIT = 16383;

inline constexpr std::size_t INDEX_SS_AT = 0;
inline constexpr std::size_t INDEX_EB_AT = 2;
inline constexpr std::size_t INDEX_SN_AT = 4;
inline constexpr std::size_t INDEX_RB_AT = 6;
inline constexpr std::size_t INDEX_RECORD_SIZE = 8;
inline constexpr std::size_t INDEX_FILE_SIZE = ROW_COUNT * INDEX_RECORD_SIZE;  // 560

// The largest dictionary an index can describe: its blocks must be counted
// in 16 bits.
inline constexpr std::int64_t INDEX_OFFSET_LIMIT = 65536 * BLOCK_SIZE;  // 268435456
// The most bytes a dictionary may hold: an offset of INDEX_OFFSET_LIMIT
// is already past what the blocks count.
inline constexpr std::int64_t LARGEST_DICTIONARY = INDEX_OFFSET_LIMIT - 1;  // 268435455

// A 16-bit field of a record: put low byte first, and read back.
inline void put_index_field(unsigned char* record, std::size_t at, std::int64_t value)
{
    record[at] = static_cast<unsigned char>(value & 0xFF);
    record[at + 1] = static_cast<unsigned char>(value >> 8 & 0xFF);
}

inline unsigned index_field(const unsigned char* record, std::size_t at)
{
    return record[at] | unsigned{record[at + 1]} << 8;
}
