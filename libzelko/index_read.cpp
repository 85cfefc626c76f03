// The row index: read, decoded and checked as its builder writes it.
#include "zelko/index.h"

#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <string_view>
#include <unistd.h>

#include "failure.h"
#include "index_format.h"
#include "kana_rows.h"
#include "small_file.h"
#include "zelko/sjis.h"

namespace zelko {

static_assert(std::string_view(INDEX_FILE_NAME) == ::INDEX_FILE_NAME);
static_assert(ROW_COUNT == ::ROW_COUNT && BLOCK_SIZE == ::BLOCK_SIZE && ROW_SIZE_LIMIT == ::ROW_SIZE_LIMIT &&
              INDEX_SIZE == INDEX_FILE_SIZE);

// Fills index from the fields of the bytes and derives each row's range.
static void decode_index(const unsigned char (&bytes)[INDEX_SIZE], Index& index)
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
        row.end = row.has_entries ? row.EB * BLOCK_SIZE + row.RB : start;
        start = row.end;
    }
}

bool read_index(int fd, Index& index, Error& error)
{
    unsigned char bytes[INDEX_SIZE];
    std::size_t size = 0;
    switch (read_small(fd, bytes, sizeof bytes, size, error)) {
    case SmallRead::Failed:
        return false;
    case SmallRead::TooLarge:
        return fail(error, "is longer than %zu bytes; an index is %zu bytes", INDEX_SIZE, INDEX_SIZE);
    case SmallRead::Whole:
        break;
    }
    if (size != INDEX_SIZE)
        return fail(error, "is %zu bytes long; an index is %zu bytes", size, INDEX_SIZE);
    decode_index(bytes, index);
    return true;
}

bool load_index(const char* path, Index& index, Error& error)
{
    int fd = -1;
    if (!open_input(path, fd, error))
        return false;
    bool ok = read_index(fd, index, error);
    close(fd);
    return ok;
}

Text row_head(int row)
{
    assert(row >= 0 && row < ROW_COUNT);
    return Text{KANA_ROWS[row], 2};
}

void row_label(int row, char (&label)[ROW_LABEL_SIZE])
{
    assert(row >= 0 && row < ROW_COUNT);
    Text head = row_head(row);
    char utf8[utf8_room(2)];
    std::size_t written = 0;
    Error ignored;
    if (sjis_to_utf8(head.bytes, head.size, utf8, sizeof utf8, written, ignored))
        std::snprintf(label, sizeof label, "row %d (%.*s)", row, static_cast<int>(written), utf8);
    else  // no converter: the number alone still names the row
        std::snprintf(label, sizeof label, "row %d", row);
}

int row_of_reading(const char* reading, std::size_t size)
{
    if (size < 2)
        return -1;
    char key[3] = {reading[0], reading[1], '\0'};
    return row_of(key);
}

std::int64_t index_end(const Index& index)
{
    std::int64_t end = 0;
    for (const IndexRow& row : index.rows)
        if (row.has_entries)
            end = row.end;
    return end;
}

// Names the row, then the formatted problem; returns false.
static bool refuse_row(Error& error, int row, const char* format, ...) __attribute__((format(printf, 3, 4)));
static bool refuse_row(Error& error, int row, const char* format, ...)
{
    char label[ROW_LABEL_SIZE];
    row_label(row, label);
    char problem[sizeof error.text];
    va_list args;
    va_start(args, format);
    std::vsnprintf(problem, sizeof problem, format, args);
    va_end(args);
    return fail(error, "%s %s", label, problem);
}

bool check_index(const Index& index, Error& error)
{
    int last_with_entries = -1;
    for (int r = 0; r < ROW_COUNT; ++r)
        if (index.rows[r].has_entries)
            last_with_entries = r;

    for (int r = 0; r < ROW_COUNT; ++r) {
        const IndexRow& row = index.rows[r];
        unsigned span = (row.EB - row.SS) & 0xFFFF;
        if (row.SN != span)
            return refuse_row(error, r, "has SN %u, but EB - SS is %u", row.SN, span);
        if (row.RB >= BLOCK_SIZE)
            return refuse_row(error, r, "has RB %u, which is not below %ld", row.RB, long{BLOCK_SIZE});
        if (row.SS != row.start / BLOCK_SIZE)
            return refuse_row(error, r, "has SS %u, but it starts at offset %lld, in block %lld", row.SS,
                              static_cast<long long>(row.start), static_cast<long long>(row.start / BLOCK_SIZE));
        if (!row.has_entries)
            continue;
        if (row.end <= row.start)
            return refuse_row(error, r, "ends at offset %lld, not after its start at offset %lld",
                              static_cast<long long>(row.end), static_cast<long long>(row.start));
        if (r != last_with_entries && row.end - row.start > ROW_SIZE_LIMIT)
            return refuse_row(error, r, "holds %lld bytes; only the last row may hold more than %lld",
                              static_cast<long long>(row.end - row.start), static_cast<long long>(ROW_SIZE_LIMIT));
    }
    return true;
}

bool open_index(const char* path, Index& index, Error& error)
{
    return load_index(path, index, error) && check_index(index, error);
}

}  // namespace zelko
