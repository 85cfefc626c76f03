#include "dictionary_end.h"

#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "entry_line.h"
#include "index_format.h"
#include "kana_rows.h"
#include "row_tracker.h"
#include "system_io.h"
#include "text.h"
#include "translated.h"

namespace {

// A row within this much of its limit gets a note.
constexpr std::int64_t NEAR_LIMIT = ROW_SIZE_LIMIT - ROW_SIZE_LIMIT / 20;

constexpr std::size_t NO_SEGMENT = ~std::size_t{0};

struct RowFacts {
    long first_line = 0;  // of the kept entries; 0 for none
    long last_line = 0;
    std::size_t first_segment = NO_SEGMENT;
    std::int64_t bytes = 0;
    std::size_t crossing_segment = NO_SEGMENT;  // where the row passes its limit
    std::uint64_t crossing_offset = 0;          // its offset in the file
    std::int64_t bytes_before_crossing = 0;     // the row's bytes before it
};

struct RowsFacts {
    RowFacts row[ROW_COUNT];
    bool empty[ROW_COUNT] = {};
    int last_row = -1;       // the last row with entries, which has no limit
    std::int64_t total = 0;  // the bytes of the kept entries
};

// The last line of segment i: the one before the next segment's first.
long last_line_of(const SegmentStore& store, std::size_t i)
{
    const Segment& s = store.at(i);
    if (i + 1 < store.count)
        return static_cast<long>(store.at(i + 1).first_line) - 1;
    return static_cast<long>(s.first_line + segment_lines(s)) - 1;
}

// The kept entries row by row, as dicrows would take them.
void gather(const SegmentStore& store, bool bom, RowsFacts& facts)
{
    RowTracker tracker;
    std::uint64_t file_offset = 0;
    for (std::size_t i = 0; i < store.count; ++i) {
        const Segment& s = store.at(i);
        std::uint64_t at = file_offset;
        file_offset += s.bytes;
        int row = segment_row(s);
        if (row == NOT_AN_ENTRY || !segment_kept(s))
            continue;
        // The mark is no part of the rows (a first line holding it is refused).
        std::int64_t bytes = s.bytes - (at == 0 && bom ? 3 : 0);
        RowFacts& r = facts.row[row];
        RowStep step = tracker.add_entry(row, facts.total);
        for (int e = step.first_skipped; e < step.first_skipped + step.skipped; ++e)
            facts.empty[e] = true;
        if (r.first_segment == NO_SEGMENT) {
            r.first_segment = i;
            r.first_line = static_cast<long>(s.first_line);
        }
        r.last_line = last_line_of(store, i);
        if (r.bytes <= ROW_SIZE_LIMIT && r.bytes + bytes > ROW_SIZE_LIMIT) {
            r.crossing_segment = i;
            r.crossing_offset = at;
            r.bytes_before_crossing = r.bytes;
        }
        r.bytes += bytes;
        facts.total += bytes;
        facts.last_row = row;
    }
    RowStep step = tracker.finish(facts.total);
    for (int e = step.first_skipped; e < step.first_skipped + step.skipped; ++e)
        facts.empty[e] = true;
}

}  // namespace

// A line that cannot be read is empty.
FileLine read_file_line(void* fd_pointer, std::uint64_t offset, std::uint64_t left, bool lf_mode, long)
{
    int fd = *static_cast<const int*>(fd_pointer);
    FileLine line;
    std::size_t want = left < sizeof line.text ? static_cast<std::size_t>(left) : sizeof line.text;
    ssize_t got = read_fully_at(fd, line.text, want, static_cast<off_t>(offset));
    if (got <= 0)
        return line;
    std::size_t size = static_cast<std::size_t>(got);
    for (std::size_t i = 0; i < size; ++i) {
        if (line.text[i] != '\n')
            continue;
        line.lfs += 1;
        bool crlf = i > 0 && line.text[i - 1] == '\r';
        if (crlf || lf_mode) {
            line.length = i + 1;
            line.text_length = crlf ? i - 1 : i;
            return line;
        }
    }
    line.length = line.text_length = size;
    return line;
}

namespace {

// A row head as UTF-8.
struct Head {
    char text[shown_size(2)];
};
Head head(int row)
{
    Head h;
    show_sjis(KANA_ROWS[row], 2, h.text);
    return h;
}

// "line 7" or "lines 7-12".
struct Lines {
    char text[48];
};
Lines lines_text(long first, long last)
{
    Lines lines;
    if (first == last)
        std::snprintf(lines.text, sizeof lines.text, _("line %ld"), first);
    else
        std::snprintf(lines.text, sizeof lines.text, _("lines %ld-%ld"), first, last);
    return lines;
}

struct Walk {
    const SegmentStore& store;
    LineReader lines;
    bool bom;
    FindingSink sink;
    const RowsFacts& facts;
    bool room_each;     // a note at each row near its limit, not one for them all
    int kept_row = -1;  // the row of the last kept entry before, or -1
    long home = 0;      // for the next finding emitted: the line before which it belongs
    int near[ROW_COUNT] = {};  // without room_each: the rows near their limit, in the file's order
    int near_count = 0;
};

void emit(Walk& walk, Severity severity, const Where& where, Message message, ...);

// The first kept row after segment i, for a line with none kept before it.
int next_kept_row(const SegmentStore& store, std::size_t i)
{
    for (std::size_t j = i + 1; j < store.count; ++j) {
        const Segment& s = store.at(j);
        if (segment_row(s) != NOT_AN_ENTRY && segment_kept(s))
            return segment_row(s);
    }
    return -1;
}

// Each line of a segment that is out of order, with its row and where its row stands.
void report_out_of_order(Walk& walk, std::size_t i, std::uint64_t offset)
{
    const Segment& s = walk.store.at(i);
    int row = segment_row(s);
    int beside = walk.kept_row >= 0 ? walk.kept_row : next_kept_row(walk.store, i);
    bool after = walk.kept_row >= 0;  // after the row before it, else before the row after it
    const RowFacts& own = walk.facts.row[row];
    long line_number = static_cast<long>(s.first_line);
    std::uint64_t end = offset + s.bytes;
    std::uint64_t at = offset == 0 && walk.bom ? 3 : offset;
    for (std::uint32_t n = 0; n < segment_lines(s) && at < end; ++n) {
        FileLine line = walk.lines.read(walk.lines.context, at, end - at, segment_lf_mode(s), line_number);
        if (line.length == 0)
            break;
        Where where{line_number, 2, line.text, line.text_length};
        Head h = head(row);
        Head other = head(beside >= 0 ? beside : row);
        if (own.first_line > 0) {
            walk.home = own.last_line + 1;
            emit(walk, Severity::Error, where, after ? Message::RowGoesBack : Message::RowGoesBackBefore, h.text,
                 other.text, h.text, lines_text(own.first_line, own.last_line).text);
        } else {
            // No entry of the row is kept: where it belongs, before the
            // first kept row after it, or after the last one before.
            long before_line = 0;
            for (int later = row + 1; later < ROW_COUNT && before_line == 0; ++later)
                before_line = walk.facts.row[later].first_line;
            long after_line = 0;
            for (int earlier = row - 1; earlier >= 0 && after_line == 0; --earlier)
                after_line = walk.facts.row[earlier].last_line;
            bool before = before_line > 0;
            walk.home = before ? before_line : after_line + 1;
            Message message = after ? (before ? Message::RowGoesBackEmpty : Message::RowGoesBackEmptyBelongsAfter)
                                    : (before ? Message::RowGoesBackEmptyBefore
                                              : Message::RowGoesBackEmptyBeforeBelongsAfter);
            emit(walk, Severity::Error, where, message, h.text, other.text, h.text, before ? before_line : after_line);
        }
        at += line.length;
        line_number += line.lfs;
    }
}

void emit(Walk& walk, Severity severity, const Where& where, Message message, ...)
{
    Findings one;
    std::va_list arguments;
    va_start(arguments, message);
    add_finding_v(one, severity, where, message, arguments);
    va_end(arguments);
    one.item[0].home = walk.home;
    walk.home = 0;
    walk.sink.take(walk.sink.context, one.item[0]);
}

// The line of row's crossing segment at which the row passes its limit.
long crossing_line(const Walk& walk, const RowFacts& r)
{
    const Segment& s = walk.store.at(r.crossing_segment);
    std::uint64_t offset = r.crossing_offset;
    std::uint64_t end = offset + s.bytes;
    if (offset == 0 && walk.bom)
        offset += 3;
    std::int64_t bytes = r.bytes_before_crossing;
    long line_number = static_cast<long>(s.first_line);
    while (offset < end) {
        FileLine line = walk.lines.read(walk.lines.context, offset, end - offset, segment_lf_mode(s), line_number);
        if (line.length == 0)
            break;
        bytes += static_cast<std::int64_t>(line.length);
        if (bytes > ROW_SIZE_LIMIT)
            return line_number;
        offset += line.length;
        line_number += line.lfs;
    }
    return static_cast<long>(s.first_line);
}

// At a row's first kept line: the row too large, or near its limit.
void report_row_size(Walk& walk, int row, std::uint64_t offset)
{
    const RowFacts& r = walk.facts.row[row];
    if (row == walk.facts.last_row || r.bytes < NEAR_LIMIT)
        return;
    if (r.bytes <= ROW_SIZE_LIMIT && !walk.room_each) {
        assert(walk.near_count < ROW_COUNT);
        walk.near[walk.near_count++] = row;
        return;
    }
    const Segment& s = walk.store.at(r.first_segment);
    std::uint64_t at = offset == 0 && walk.bom ? 3 : offset;
    FileLine line = walk.lines.read(walk.lines.context, at, s.bytes - (at - offset), segment_lf_mode(s), r.first_line);
    Where where{r.first_line, 2, line.text, line.text_length};
    Head h = head(row);
    if (r.bytes > ROW_SIZE_LIMIT)
        emit(walk, Severity::Error, where, Message::RowTooLarge, h.text, static_cast<long long>(r.bytes),
             static_cast<long long>(r.bytes - ROW_SIZE_LIMIT), static_cast<long long>(ROW_SIZE_LIMIT),
             lines_text(r.first_line, r.last_line).text, crossing_line(walk, r));
    else
        emit(walk, Severity::Note, where, ROW_SIZE_LIMIT - r.bytes == 1 ? Message::RowNearLimitOneByte : Message::RowNearLimit,
             h.text, static_cast<long long>(r.bytes), static_cast<long long>(ROW_SIZE_LIMIT),
             static_cast<long long>(ROW_SIZE_LIMIT - r.bytes));
}

// The rows near their limit, with their room, as one note.
void report_rows_near_limit(Walk& walk)
{
    if (walk.near_count == 0)
        return;
    // Each "ん 819, ": a head of 3 bytes of UTF-8, at most 3 digits.
    constexpr std::size_t ROOM_DIGITS = 3;
    static_assert(ROW_SIZE_LIMIT - NEAR_LIMIT < 1000);
    char rows[ROW_COUNT * (3 + 1 + ROOM_DIGITS + 2) + 1];
    static_assert(sizeof rows + 160 <= FINDING_TEXT_SIZE);
    std::size_t at = 0;
    for (int i = 0; i < walk.near_count; ++i) {
        int row = walk.near[i];
        Head h = head(row);
        int written = std::snprintf(rows + at, sizeof rows - at, "%s%s %lld", i > 0 ? ", " : "", h.text,
                                    static_cast<long long>(ROW_SIZE_LIMIT - walk.facts.row[row].bytes));
        assert(written > 0 && at + static_cast<std::size_t>(written) < sizeof rows);
        at += static_cast<std::size_t>(written);
    }
    emit(walk, Severity::Note, Where{}, walk.near_count == 1 ? Message::OneRowNearLimit : Message::RowsNearLimit,
         walk.near_count, static_cast<long long>(ROW_SIZE_LIMIT), rows);
}

// The rows without entries, as one warning.
void report_missing_rows(Walk& walk)
{
    // Each head is 3 bytes of UTF-8 and ", " between them.
    char rows[ROW_COUNT * 5 + 1];
    std::size_t at = 0;
    for (int row = 0; row < ROW_COUNT; ++row) {
        if (!walk.facts.empty[row])
            continue;
        if (at > 0) {
            std::memcpy(rows + at, ", ", 2);
            at += 2;
        }
        Head h = head(row);
        std::size_t size = std::strlen(h.text);
        assert(at + size < sizeof rows);
        std::memcpy(rows + at, h.text, size);
        at += size;
    }
    rows[at] = '\0';
    if (at > 0)
        emit(walk, Severity::Warning, Where{}, Message::MissingRows, rows);
}

}  // namespace

void report_rows(const SegmentStore& store, LineReader lines, bool bom, FindingSink sink, bool room_each)
{
    static RowsFacts facts;
    facts = RowsFacts{};
    gather(store, bom, facts);
    Walk walk{store, lines, bom, sink, facts, room_each};
    std::uint64_t offset = 0;
    for (std::size_t i = 0; i < store.count; ++i) {
        const Segment& s = store.at(i);
        int row = segment_row(s);
        if (row != NOT_AN_ENTRY) {
            if (!segment_kept(s)) {
                report_out_of_order(walk, i, offset);
            } else {
                if (facts.row[row].first_segment == i)
                    report_row_size(walk, row, offset);
                walk.kept_row = row;
            }
        }
        offset += s.bytes;
    }
    if (facts.total >= INDEX_OFFSET_LIMIT)
        emit(walk, Severity::Error, Where{}, Message::DictionaryTooLarge, static_cast<long long>(facts.total),
             static_cast<long long>(INDEX_OFFSET_LIMIT - 1));
    report_missing_rows(walk);
    report_rows_near_limit(walk);
}
