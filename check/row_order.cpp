#include "row_order.h"

#include <cassert>
#include <cstdlib>

#include "kana_rows.h"

void clear_segments(SegmentStore& store)
{
    store.count = 0;
    store.full = false;
}

void free_segments(SegmentStore& store)
{
    for (Segment*& chunk : store.chunk) {
        std::free(chunk);
        chunk = nullptr;
    }
    clear_segments(store);
}

static std::uint32_t pack(std::uint32_t lines, bool lf_mode, bool kept, int row)
{
    return lines | static_cast<std::uint32_t>(lf_mode) << LINE_BITS | static_cast<std::uint32_t>(kept) << (LINE_BITS + 1) |
           static_cast<std::uint32_t>(row) << (LINE_BITS + 2);
}

// A new segment at the end; false if there is no memory for it.
static bool new_segment(SegmentStore& store, int row, long first_line, bool lf_mode)
{
    std::size_t c = store.count / SEGMENT_CHUNK;
    if (c >= SEGMENT_CHUNKS_MAX)
        return false;
    if (!store.chunk[c]) {
        store.chunk[c] = static_cast<Segment*>(std::malloc(SEGMENT_CHUNK * sizeof(Segment)));
        if (!store.chunk[c])
            return false;
    }
    Segment& s = store.at(store.count++);
    s.first_line = first_line > 0xFFFFFFFFL ? 0xFFFFFFFFu : static_cast<std::uint32_t>(first_line);
    s.packed = pack(0, lf_mode, false, row);
    s.bytes = 0;
    s.next = 0;
    return true;
}

void add_lines(SegmentStore& store, int row, long first_line, long lines, std::uint64_t bytes, bool lf_mode)
{
    assert(lines > 0 && (row == NOT_AN_ENTRY || (row >= 0 && row < ROW_COUNT)));
    while (lines > 0 && !store.full) {
        Segment* last = store.count > 0 ? &store.at(store.count - 1) : nullptr;
        if (!last || segment_row(*last) != row || segment_lf_mode(*last) != lf_mode ||
            segment_lines(*last) == SEGMENT_LINES_MAX || last->bytes + bytes > SEGMENT_BYTES_MAX) {
            if (!new_segment(store, row, first_line, lf_mode)) {
                store.full = true;
                return;
            }
            last = &store.at(store.count - 1);
        }
        // A run of many lines is split where a segment is full; its bytes
        // go with its first part (a run is at most a few blocks).
        std::uint32_t room = SEGMENT_LINES_MAX - segment_lines(*last);
        std::uint32_t take = lines < room ? static_cast<std::uint32_t>(lines) : room;
        last->packed += take;
        last->bytes += static_cast<std::uint32_t>(bytes);
        bytes = 0;
        lines -= take;
        first_line += take;
    }
}

namespace {

// A chain of kept segments: the lines it keeps, then the places where it
// splits a row.
struct Value {
    std::uint64_t lines = 0;
    std::uint64_t splits = 0;
};

bool better(const Value& a, const Value& b)
{
    return a.lines > b.lines || (a.lines == b.lines && a.splits < b.splits);
}

constexpr std::uint32_t NONE = 0xFFFFFFFFu;

struct Best {
    Value value;
    std::uint32_t index = NONE;
};

// Takes candidate if it is better than best; on a tie the later segment,
// as candidates come from later segments first only where that is so.
void consider(Best& best, const Value& value, std::uint32_t index)
{
    if (best.index == NONE || better(value, best.value) ||
        (!better(best.value, value) && index > best.index))
        best = {value, index};
}

}  // namespace

// From the last segment back: the best chain that starts at each entry
// segment (the lines it keeps, fewest splits, then the latest next
// segment, so that the lines dropped are the earliest), found from the
// best chain that starts in each row after it. Then the best chain of
// all is followed from its start, the latest of the best.
void decide_row_order(SegmentStore& store)
{
    Best by_row[ROW_COUNT];
    Best start;
    std::uint32_t following = NONE;  // the next entry segment after the current one
    Value following_value;
    for (std::size_t i = store.count; i-- > 0;) {
        Segment& s = store.at(i);
        s.packed &= ~(std::uint32_t{1} << (LINE_BITS + 1));
        int row = segment_row(s);
        if (row == NOT_AN_ENTRY)
            continue;
        Best next;
        for (int later = row + 1; later < ROW_COUNT; ++later) {
            if (by_row[later].index != NONE)
                consider(next, by_row[later].value, by_row[later].index);
        }
        if (by_row[row].index != NONE && by_row[row].index != following) {
            Value split = by_row[row].value;
            split.splits += 1;
            consider(next, split, by_row[row].index);
        }
        if (following != NONE && segment_row(store.at(following)) == row)
            consider(next, following_value, following);
        Value value = next.value;
        value.lines += segment_lines(s);
        s.next = next.index;
        std::uint32_t index = static_cast<std::uint32_t>(i);
        if (by_row[row].index == NONE || better(value, by_row[row].value))
            by_row[row] = {value, index};
        if (start.index == NONE || better(value, start.value))
            start = {value, index};
        following = index;
        following_value = value;
    }
    for (std::uint32_t i = start.index; i != NONE; i = store.at(i).next)
        store.at(i).packed |= std::uint32_t{1} << (LINE_BITS + 1);
}
