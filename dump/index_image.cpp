/*
 * Turns index bytes into rows with byte ranges, then tests whether the fields agree. decode_index
 * takes the fields as they are, so the ranges can be relied on only after check_index returns
 * true. The ranges form a chain, each row starting where the one before it ended, so a wrong end
 * also shifts the rows after it; check_index therefore reports the first row that fails.
 */
#include "index_image.h"

#include <cstdarg>
#include <cstdio>

#include "sjis_text.h"

void decode_index(const unsigned char (&bytes)[INDEX_FILE_SIZE], Index& index)
{
    std::int64_t start = 0;
    for (int r = 0; r < ROW_COUNT; ++r) {
        const unsigned char* record = bytes + r * INDEX_RECORD_SIZE;
        IndexRow& row = index.rows[r];
        row.SS = index_field(record, INDEX_SS_AT);
        row.EB = index_field(record, INDEX_EB_AT);
        row.SN = index_field(record, INDEX_SN_AT);
        row.RB = index_field(record, INDEX_RB_AT);
        row.has_entries = row.SN != 0 || row.RB != 0;
        row.start = start;
        // EB 2 and RB 100 give 2 * 4096 + 100 = 8292. The next row then starts at 8292, so its SS
        // must be 2.
        row.end = row.has_entries ? row.EB * BLOCK_SIZE + row.RB : start;
        start = row.end;
    }
}

void row_label(int row, char (&label)[ROW_LABEL_SIZE])
{
    char head[shown_size(2)];
    show_sjis(reinterpret_cast<const unsigned char*>(KANA_ROWS[row]), 2, head);
    std::snprintf(label, sizeof label, "row %d (%s)", row, head);
}

// Writes "row N (head) " and the formatted problem into error; returns false.
static bool refuse(char* error, std::size_t error_size, int row, const char* format, ...)
{
    char label[ROW_LABEL_SIZE];
    row_label(row, label);
    int used = std::snprintf(error, error_size, "%s ", label);
    va_list args;
    va_start(args, format);
    // If the label alone filled error, the remaining size would wrap to a huge value.
    if (used > 0 && static_cast<std::size_t>(used) < error_size)
        std::vsnprintf(error + used, error_size - static_cast<std::size_t>(used), format, args);
    va_end(args);
    return false;
}

bool check_index(const Index& index, char* error, std::size_t error_size)
{
    int last_with_entries = -1;
    for (int r = 0; r < ROW_COUNT; ++r)
        if (index.rows[r].has_entries)
            last_with_entries = r;

    for (int r = 0; r < ROW_COUNT; ++r) {
        const IndexRow& row = index.rows[r];
        // The unsigned difference is cut to 16 bits: EB 1 and SS 65535 give 2. Such a row can pass
        // here, but its end then fails the test against its start.
        unsigned span = (row.EB - row.SS) & 0xFFFF;
        if (row.SN != span)
            return refuse(error, error_size, r, "has SN %u, but EB - SS is %u", row.SN, span);
        if (row.RB >= BLOCK_SIZE)
            return refuse(error, error_size, r, "has RB %u, which is not below %ld", row.RB, long{BLOCK_SIZE});
        if (row.SS != row.start / BLOCK_SIZE)
            return refuse(error, error_size, r, "has SS %u, but it starts at offset %lld, in block %lld", row.SS,
                          static_cast<long long>(row.start), static_cast<long long>(row.start / BLOCK_SIZE));
        // An empty row still had to pass the SS test; its end equals its start, which the next
        // test would refuse.
        if (!row.has_entries)
            continue;
        if (row.end <= row.start)
            return refuse(error, error_size, r, "ends at offset %lld, not after its start at offset %lld",
                          static_cast<long long>(row.end), static_cast<long long>(row.start));
        if (r != last_with_entries && row.end - row.start > ROW_SIZE_LIMIT)
            return refuse(error, error_size, r, "holds %lld bytes; only the last row may hold more than %lld",
                          static_cast<long long>(row.end - row.start), static_cast<long long>(ROW_SIZE_LIMIT));
    }
    return true;
}
