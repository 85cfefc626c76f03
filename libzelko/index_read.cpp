// The row index: read, decoded and checked as its builder writes it.
#include "index_read.h"

#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <unistd.h>

#include "kana_rows.h"
#include "small_file.h"
#include "text.h"
#include "translated.h"

// Turns the 560 bytes of an index into 70 rows with their byte ranges in the dictionary, and tests
// whether those rows fit together. A path goes through open_index, which reads, decodes and then
// checks; a descriptor or a buffer stops after decoding, and its caller runs zelko_index_check
// when it wants the rows checked. Decoding must come first, since the check compares the stored
// fields with the ranges derived from them. The C functions allocate the index, hand it out on
// success and free it on failure, and the accessors just read the decoded rows.
static_assert(std::string_view(ZELKO_INDEX_FILE_NAME) == INDEX_FILE_NAME);
// The public macros and the internal constants are defined apart. Callers count on the former and
// this code on the latter, so the build stops when they differ.
static_assert(ZELKO_ROW_COUNT == ROW_COUNT && ZELKO_BLOCK_SIZE == BLOCK_SIZE && ZELKO_ROW_SIZE_LIMIT == ROW_SIZE_LIMIT &&
              ZELKO_INDEX_SIZE == INDEX_FILE_SIZE);

namespace zelko {

// Fills the rows of index from its bytes and derives each row's range.
static void decode_rows(zelko_index& index)
{
    // A row stores no full start offset: it begins where the row before it ended. With EB 1 and RB
    // 100, row 0 is [0, 4196); an empty row 1 is then [4196, 4196), and row 2 starts at 4196.
    // Nothing is checked here, so damaged fields can give an end before the start.
    std::int64_t start = 0;
    index.end = 0;
    index.last_with_entries = -1;
    for (int r = 0; r < ROW_COUNT; ++r) {
        const unsigned char* record = index.bytes + r * INDEX_RECORD_SIZE;
        IndexRow& row = index.rows[r];
        row.SS = index_field(record, INDEX_SS_AT);
        row.EB = index_field(record, INDEX_EB_AT);
        row.SN = index_field(record, INDEX_SN_AT);
        row.RB = index_field(record, INDEX_RB_AT);
        // RB alone marks a row that ends in the block it starts in, where SN is 0; SN alone marks
        // one that ends exactly on a block boundary, where RB is 0.
        row.has_entries = row.SN != 0 || row.RB != 0;
        row.start = start;
        row.end = row.has_entries ? row.EB * BLOCK_SIZE + row.RB : start;
        start = row.end;
        if (row.has_entries) {
            index.end = row.end;
            index.last_with_entries = r;
        }
    }
}

zelko_status decode_index(const unsigned char* bytes, std::size_t size, const char* name, zelko_index& index,
                          zelko_error* error)
{
    // The name is copied into the index because check_index may run long after this call, when the
    // caller's string could be gone.
    keep_path(index.name, name);
    if (size != INDEX_FILE_SIZE)
        return fail(error, ZELKO_DAMAGED_INDEX, "%s: is %zu bytes long; an index is %zu bytes", name, size,
                    INDEX_FILE_SIZE);
    std::memcpy(index.bytes, bytes, INDEX_FILE_SIZE);
    decode_rows(index);
    return ZELKO_OK;
}

zelko_status read_index(int fd, const char* name, zelko_index& index, zelko_error* error)
{
    unsigned char bytes[INDEX_FILE_SIZE];
    std::size_t size = 0;
    // A file that is too short comes back as Whole, and decode_index refuses it with its actual
    // size. For one that is too long the full size is not known, so the message says just that it
    // is longer.
    switch (read_small(fd, name, bytes, sizeof bytes, size, error)) {
    case SmallRead::Failed:
        return ZELKO_CANNOT_READ;
    case SmallRead::TooLarge:
        // decode_index, which otherwise keeps the name, is not reached on this path.
        keep_path(index.name, name);
        return fail(error, ZELKO_DAMAGED_INDEX, "%s: is longer than %zu bytes; an index is %zu bytes", name,
                    INDEX_FILE_SIZE, INDEX_FILE_SIZE);
    case SmallRead::Whole:
        break;
    }
    return decode_index(bytes, size, name, index, error);
}

void row_label(int row, char (&label)[ROW_LABEL_SIZE])
{
    assert(row >= 0 && row < ROW_COUNT);
    char utf8[8];
    // The head is two bytes of Shift-JIS, for which six bytes of UTF-8 are enough. It is printed
    // by its length, not up to a NUL.
    Converted head = convert_to_utf8(KANA_ROWS[row], 2, utf8, sizeof utf8);
    if (head.fault == TextFault::None)
        std::snprintf(label, sizeof label, _("row %d (%.*s)"), row, static_cast<int>(head.written), utf8);
    else  // no converter: the number alone still names the row
        std::snprintf(label, sizeof label, _("row %d"), row);
}

// Names the index and the row, then the formatted problem.
static zelko_status refuse_row(const zelko_index& index, zelko_error* error, int row, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// The problem is formatted first, on its own, because the name and the row label go in front of
// it. Callers pass the plain English format: it is translated here, so a translation must keep the
// same conversions in the same order. Text beyond the buffer is cut.
static zelko_status refuse_row(const zelko_index& index, zelko_error* error, int row, const char* format, ...)
{
    char label[ROW_LABEL_SIZE];
    row_label(row, label);
    char problem[ZELKO_MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(problem, sizeof problem, _(format), args);
    va_end(args);
    return fail(error, ZELKO_DAMAGED_INDEX, "%s: %s %s", index.name, label, problem);
}

// Rows are tested in order and the first bad one ends the check. The start of the row in hand
// therefore rests on rows that have already passed.
zelko_status check_index(const zelko_index& index, zelko_error* error)
{
    for (int r = 0; r < ROW_COUNT; ++r) {
        const IndexRow& row = index.rows[r];
        // The difference is taken modulo 65536. SS 3 and EB 5 give 2; SS 5 and EB 3 give 65534, so
        // a row that runs backwards can pass this test and is caught by the comparison of its end
        // with its start.
        unsigned span = (row.EB - row.SS) & 0xFFFF;
        if (row.SN != span)
            return refuse_row(index, error, r, "has SN %u, but EB - SS is %u", row.SN, span);
        // Without this limit one offset could be written in two ways: EB 1 with RB 4096 is the
        // same place as EB 2 with RB 0.
        if (row.RB >= BLOCK_SIZE)
            return refuse_row(index, error, r, "has RB %u, which is not below %ld", row.RB, long{BLOCK_SIZE});
        // Empty rows are held to this too: after a row that ends at 4196, an empty row must have
        // SS 1, and by the SN test EB 1 as well.
        if (row.SS != row.start / BLOCK_SIZE)
            return refuse_row(index, error, r, "has SS %u, but it starts at offset %lld, in block %lld", row.SS,
                              static_cast<long long>(row.start), static_cast<long long>(row.start / BLOCK_SIZE));
        // An empty row ends at its start, which the next test would refuse.
        if (!row.has_entries)
            continue;
        if (row.end <= row.start)
            return refuse_row(index, error, r, "ends at offset %lld, not after its start at offset %lld",
                              static_cast<long long>(row.end), static_cast<long long>(row.start));
        if (r != index.last_with_entries && row.end - row.start > ROW_SIZE_LIMIT)
            return refuse_row(index, error, r, "holds %lld bytes; only the last row may hold more than %lld",
                              static_cast<long long>(row.end - row.start), static_cast<long long>(ROW_SIZE_LIMIT));
    }
    return ZELKO_OK;
}

zelko_status open_index(const char* path, zelko_index& index, zelko_error* error)
{
    int fd = -1;
    zelko_status status = open_input(path, fd, error);
    if (status != ZELKO_OK)
        return status;
    status = read_index(fd, path, index, error);
    // The rows are decoded by now, so the check needs no descriptor, and one close serves success
    // and failure alike.
    close(fd);
    return status == ZELKO_OK ? check_index(index, error) : status;
}

}  // namespace zelko

// ---------------------------------------------------------------------------
// The C interface

namespace {

// A new index, or null with ZELKO_OUT_OF_MEMORY.
zelko_index* new_index(zelko_error* error)
{
    // The nothrow form gives null instead of an exception, which must not leave through the C
    // interface.
    zelko_index* index = new (std::nothrow) zelko_index;
    if (!index)
        zelko::fail(error, ZELKO_OUT_OF_MEMORY, "out of memory for an index");
    return index;
}

// Hands index out through out on success, frees it on failure.
zelko_status handed_out(zelko_status status, zelko_index* index, zelko_index** out)
{
    // The callers set the out pointer to null beforehand, so after a failure it stays null and
    // nothing is left to free.
    if (status == ZELKO_OK) {
        *out = index;
    } else {
        delete index;
    }
    return status;
}

// A null index counts as out of range, which gives the row accessors one test for both cases.
bool row_in_range(const zelko_index* index, int row)
{
    return index && row >= 0 && row < ROW_COUNT;
}

}  // namespace

extern "C" {

zelko_status zelko_index_open(const char* path, zelko_index** out, zelko_error* error)
{
    if (!path || !out)
        return zelko::fail(error, ZELKO_BAD_ARGUMENT, "zelko_index_open: a null argument");
    *out = nullptr;
    zelko_index* index = new_index(error);
    // When the allocation fails, new_index has already filled the error, so the bare status is
    // enough.
    return index ? handed_out(zelko::open_index(path, *index, error), index, out) : ZELKO_OUT_OF_MEMORY;
}

zelko_status zelko_index_read_fd(int fd, const char* name, zelko_index** out, zelko_error* error)
{
    if (!name || !out)
        return zelko::fail(error, ZELKO_BAD_ARGUMENT, "zelko_index_read_fd: a null argument");
    *out = nullptr;
    zelko_index* index = new_index(error);
    return index ? handed_out(zelko::read_index(fd, name, *index, error), index, out) : ZELKO_OUT_OF_MEMORY;
}

zelko_status zelko_index_read_buffer(const void* bytes, size_t size, const char* name, zelko_index** out,
                                     zelko_error* error)
{
    // Null bytes are accepted with size 0: decode_index then refuses the size before it would copy
    // from them.
    if ((!bytes && size > 0) || !name || !out)
        return zelko::fail(error, ZELKO_BAD_ARGUMENT, "zelko_index_read_buffer: a null argument");
    *out = nullptr;
    zelko_index* index = new_index(error);
    return index ? handed_out(zelko::decode_index(static_cast<const unsigned char*>(bytes), size, name, *index, error),
                              index, out)
                 : ZELKO_OUT_OF_MEMORY;
}

zelko_status zelko_index_check(const zelko_index* index, zelko_error* error)
{
    if (!index)
        return zelko::fail(error, ZELKO_BAD_ARGUMENT, "zelko_index_check: a null index");
    return zelko::check_index(*index, error);
}

void zelko_index_close(zelko_index* index)
{
    delete index;
}

unsigned zelko_index_field(const zelko_index* index, int row, zelko_field field)
{
    if (!row_in_range(index, row))
        return 0;
    const IndexRow& r = index->rows[row];
    switch (field) {
    case ZELKO_SS:
        return r.SS;
    case ZELKO_EB:
        return r.EB;
    case ZELKO_SN:
        return r.SN;
    case ZELKO_RB:
        return r.RB;
    }
    // Reached when a caller passes a number that is none of the four fields, which C allows for an
    // enum.
    return 0;
}

int zelko_index_row_has_entries(const zelko_index* index, int row)
{
    return row_in_range(index, row) && index->rows[row].has_entries;
}

int64_t zelko_index_row_start(const zelko_index* index, int row)
{
    return row_in_range(index, row) ? index->rows[row].start : 0;
}

int64_t zelko_index_row_end(const zelko_index* index, int row)
{
    return row_in_range(index, row) ? index->rows[row].end : 0;
}

int64_t zelko_index_end(const zelko_index* index)
{
    return index ? index->end : 0;
}

const char* zelko_row_head(int row)
{
    return row >= 0 && row < ROW_COUNT ? KANA_ROWS[row] : nullptr;
}

int zelko_row_of_reading(const char* reading, size_t size)
{
    if (!reading || size < 2)
        return -1;
    // The text need not be NUL-terminated, so its first two bytes are copied into a string for
    // row_of. Whatever follows them has no influence on the row.
    char key[3] = {reading[0], reading[1], '\0'};
    return row_of(key);
}

}  // extern "C"
