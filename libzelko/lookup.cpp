// The lookup of a reading: the row's blocks are read a chunk at a time
// (a row under the limit in one read), its lines checked as dicrows checks
// them, on its fast path, and searched for the lines that start with the
// reading.
#include "lookup.h"

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/stat.h>

#include "dictionary_line.h"
#include "dictionary_open.h"
#include "kana_rows.h"
#include "kernels.h"
#include "read_area.h"
#include "row_proof.h"
#include "sjis_bytes.h"
#include "system_io.h"
#include "translated.h"

unsigned char* zelko_lookup::data()
{
    return area->block();
}

namespace zelko {

static_assert(LOOKUP_CHUNK == READ_BLOCK_SIZE);

namespace {

// True when the text ends inside a double-byte character.
bool ends_inside_character(const char* text, std::size_t size)
{
    std::size_t i = 0;
    while (i < size)
        i += is_lead_byte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    return i > size;
}

long long as_ll(std::int64_t value)
{
    return static_cast<long long>(value);
}

// The dictionary no longer holds at offset what it held when it was
// opened: the lookup is over.
int changed(zelko_lookup& lookup, zelko_error* error, std::int64_t offset, const char* why)
{
    char label[ROW_LABEL_SIZE];
    row_label(lookup.row, label);
    lookup.done = true;
    const zelko_dictionary& d = *lookup.dictionary;
    fail(error, ZELKO_STALE_INDEX, "%s changed since it was opened: the line at offset %lld %s, but %s puts it in %s; "
         "run dicrows again", d.path, as_ll(offset), why, d.index_path, label);
    return -1;
}

// The bytes after a row's end that tell whether the row still ends there:
// the ":" and head kana that start the next row's first line or, after the
// last row, as much as the reader needs to see the input end there.
std::size_t row_end_probe(const zelko_lookup& lookup)
{
    return lookup.row == lookup.dictionary->index.last_with_entries ? LONGEST_LINE + 1 : 3;
}

// The read failed: the lookup is over.
int cannot_read(zelko_lookup& lookup, zelko_error* error)
{
    lookup.done = true;
    return fail(error, ZELKO_CANNOT_READ, "%s: cannot read: %s", lookup.dictionary->path, std::strerror(errno)), -1;
}

// Judges the bytes that follow the row's end: an edit that keeps the row's
// lines whole but moves them leaves other bytes there. They are the size
// bytes at after when the chunk read them (in_chunk), or else read here.
// 1 when they are what the index says, -1 when not.
int check_row_end(zelko_lookup& lookup, zelko_error* error, const char* after, std::size_t size, bool in_chunk)
{
    const zelko_dictionary& d = *lookup.dictionary;
    const zelko_index& index = d.index;
    char probed[LONGEST_LINE + 1];
    if (!in_chunk) {
        ssize_t got = read_fully_at(d.fd, probed, row_end_probe(lookup), static_cast<off_t>(lookup.row_end));
        ++lookup.reads;
        if (got < 0)
            return cannot_read(lookup, error);
        after = probed;
        size = static_cast<std::size_t>(got);
    }
    char why[ROW_LABEL_SIZE + 48];
    std::snprintf(why, sizeof why, "%s", _("the file goes on there"));
    if (lookup.row == index.last_with_entries) {
        // The reader ends the input at the file's end or at a Ctrl-Z before
        // any line end; anything else is one more line.
        if (size == 0 || find_line_end(after, size).kind == LineEnd::Kind::EndMark)
            return 1;
    } else {
        int next = lookup.row + 1;
        while (!index.rows[next].has_entries)
            ++next;
        if (size >= 3 && after[0] == ':' && std::memcmp(after + 1, KANA_ROWS[next], 2) == 0)
            return 1;
        char label[ROW_LABEL_SIZE];
        row_label(next, label);
        std::snprintf(why, sizeof why, _("no line of %s starts there"), label);
    }
    char label[ROW_LABEL_SIZE];
    row_label(lookup.row, label);
    lookup.done = true;
    fail(error, ZELKO_STALE_INDEX, "%s changed since it was opened: %s puts the end of %s at offset %lld, but %s; "
         "run dicrows again", d.path, d.index_path, label, as_ll(lookup.row_end), why);
    return -1;
}

// Judges the two bytes before the row's start, at start in the chunk
// unless it starts its block (then read here): they end the line before,
// or the row starts the file. An edit that joins that line to the row's
// first one leaves the row's bytes whole lines, but no line starts there.
// 1 when they do, -1 when not.
int check_row_start(zelko_lookup& lookup, zelko_error* error, const unsigned char* start)
{
    const zelko_dictionary& d = *lookup.dictionary;
    std::int64_t offset = d.index.rows[lookup.row].start;
    if (offset == 0)
        return 1;
    unsigned char fetched[2] = {};
    const unsigned char* before = start - 2;
    if (offset - lookup.data_offset < 2) {
        ssize_t got = read_fully_at(d.fd, fetched, 2, static_cast<off_t>(offset - 2));
        ++lookup.reads;
        if (got < 0)
            return cannot_read(lookup, error);
        before = fetched;
    }
    if (before[0] == '\r' && before[1] == '\n')
        return 1;
    char label[ROW_LABEL_SIZE];
    row_label(lookup.row, label);
    lookup.done = true;
    fail(error, ZELKO_STALE_INDEX, "%s changed since it was opened: %s puts the start of %s at offset %lld, but no "
         "line ends there; run dicrows again", d.path, d.index_path, label, as_ll(offset));
    return -1;
}

// The dictionary ends before the bytes of its rows that were asked for.
int cut_short(zelko_lookup& lookup, zelko_error* error, std::int64_t end_read)
{
    const zelko_dictionary& d = *lookup.dictionary;
    struct stat status;
    // The read stops at the file's end, unless the file ends before the read's start.
    std::int64_t end = fstat(d.fd, &status) == 0 ? static_cast<std::int64_t>(status.st_size) : end_read;
    lookup.done = true;
    return fail(error, ZELKO_STALE_INDEX, "%s changed since it was opened: it ends at offset %lld, before the end "
                "of its rows at offset %lld; run dicrows again", d.path, as_ll(end), as_ll(d.index.end)), -1;
}

// Reads the next chunk of the row behind the line not yet checked, which
// moves in front of the chunk first, with a CR LF before it as the fast
// path wants a line to have. With the first chunk, the bytes around the
// row are judged too: the line end before its start and the bytes after
// its end, each in the same read when the chunk holds them, in one small
// read of their own otherwise. 1 on success, -1 on a failure.
int read_chunk(zelko_lookup& lookup, zelko_error* error)
{
    unsigned char* data = lookup.data();
    long carried = lookup.fill - lookup.checked;
    assert(carried >= 0);
    lookup.checked = lookup.scan = carry_to_front(data, data + lookup.checked, static_cast<std::size_t>(carried));
    lookup.fill = 0;
    lookup.data_offset = lookup.read_at;

    std::int64_t left = lookup.row_end - lookup.read_at;
    bool row_ends_inside = left <= std::int64_t{LOOKUP_CHUNK};
    std::size_t want = row_ends_inside ? static_cast<std::size_t>(left) : LOOKUP_CHUNK;
    std::size_t probe = lookup.first_chunk ? row_end_probe(lookup) : 0;
    static_assert(LONGEST_LINE + 1 <= BLOCK_SLACK);
    std::size_t asked = row_ends_inside ? want + probe : want;
    ssize_t got = read_fully_at(lookup.dictionary->fd, data, asked, static_cast<off_t>(lookup.read_at));
    if (lookup.reads++ == 0)
        lookup.read_from = lookup.read_at;
    if (got < 0)
        return cannot_read(lookup, error);
    if (static_cast<std::size_t>(got) < want)
        return cut_short(lookup, error, lookup.read_at + got);
    if (probe > 0 && check_row_end(lookup, error, reinterpret_cast<const char*>(data + want),
                                   static_cast<std::size_t>(got) - want, row_ends_inside) < 0)
        return -1;
    got = static_cast<ssize_t>(want);
    lookup.read_at += got;
    lookup.fill = static_cast<long>(got);
    pad_block_end(data, static_cast<std::size_t>(got));
    if (lookup.first_chunk) {
        // The first chunk starts at the row's start block: the lines of the
        // rows before it are passed over.
        lookup.first_chunk = false;
        long start = static_cast<long>(lookup.dictionary->index.rows[lookup.row].start - lookup.data_offset);
        if (check_row_start(lookup, error, data + start) < 0)
            return -1;
        lookup.checked = lookup.scan = start;
        plant_line_break(data + start);
    }
    return 1;
}

// Checks the next lines of the row: a span on the fast path and, where it
// stops, one line as dicrows' reference path takes it. 1 when lines were
// checked, 0 when the unchecked bytes hold no whole line, -1 when a line
// is no entry of the row.
int check_lines(zelko_lookup& lookup, zelko_error* error)
{
    unsigned char* data = lookup.data();
    long whole_end = static_cast<long>(whole_lines_end(data + lookup.checked, data + lookup.fill) - data);
    if (whole_end > lookup.checked) {
        LineSpan span;
        span.bytes = reinterpret_cast<const char*>(data + lookup.checked);
        span.size = static_cast<std::size_t>(whole_end - lookup.checked);
        span.offset = static_cast<unsigned>((lookup.checked % 64 + 64) % 64);  // data starts a word
        RowProof proof = prove_row_lines(span, lookup.row);
        lookup.checked += static_cast<long>(proof.bytes);
        if (proof.bytes == span.size)
            return 1;
    }
    const char* line = reinterpret_cast<const char*>(data + lookup.checked);
    std::int64_t offset = lookup.data_offset + lookup.checked;
    LineEnd end = find_line_end(line, static_cast<std::size_t>(lookup.fill - lookup.checked));
    switch (end.kind) {
    case LineEnd::Kind::Line:
        break;
    case LineEnd::Kind::Partial:
        return 0;
    case LineEnd::Kind::TooLong:
        return changed(lookup, error, offset, _("is longer than an entry line may be"));
    case LineEnd::Kind::EndMark:
        return changed(lookup, error, offset, _("holds a Ctrl-Z"));
    }
    DictionaryLine judged = judge_dictionary_line(line, end.length);
    if (judged.rule != SyntaxRule::None)
        return changed(lookup, error, offset, _("is no entry line"));
    if (judged.row != lookup.row) {
        char why[ROW_LABEL_SIZE + 32];
        std::snprintf(why, sizeof why, "%s", _("is no entry of any row"));
        if (judged.row >= 0) {
            char label[ROW_LABEL_SIZE];
            row_label(judged.row, label);
            std::snprintf(why, sizeof why, _("is an entry of %s"), label);
        }
        return changed(lookup, error, offset, why);
    }
    lookup.checked += static_cast<long>(end.length);
    return 1;
}

// The first line among the checked ones not yet searched whose header-text
// the reading matches: makes it the entry, true; false when none is left.
bool find_match(zelko_lookup& lookup)
{
    const char* data = reinterpret_cast<const char*>(lookup.data());
    while (lookup.scan < lookup.checked) {
        // Every line of the row follows a CR LF, and no CR LF stands inside
        // a line: the lines that start with the reading are where the
        // needle is.
        const char* from = data + lookup.scan - 2;
        const char* hit = lookup.find_needle(from, static_cast<std::size_t>(lookup.checked - lookup.scan) + 2,
                                             lookup.needle, lookup.needle_size);
        if (!hit) {
            lookup.scan = lookup.checked;
            return false;
        }
        const char* line = hit + 2;
        const char* checked_end = data + lookup.checked;
        const char* line_end = line;
        for (;;) {  // after its CR LF
            line_end = static_cast<const char*>(std::memchr(line_end, '\n', static_cast<std::size_t>(checked_end - line_end)));
            assert(line_end);
            ++line_end;
            if (line_end[-2] == '\r')
                break;
        }
        lookup.scan = static_cast<long>(line_end - data);
        // A checked line: ":" header ";/" words "/" CR LF, its first "/"
        // before any NUL.
        const char* first_slash = static_cast<const char*>(std::memchr(line, '/', static_cast<std::size_t>(line_end - line)));
        assert(first_slash && first_slash - line >= 2 && first_slash[-1] == ';');
        std::size_t header_size = static_cast<std::size_t>(first_slash - line) - 2;
        if (header_size < lookup.reading_size || (lookup.match == ZELKO_EXACT && header_size != lookup.reading_size))
            continue;
        lookup.entry_offset = lookup.data_offset + (line - data);
        lookup.header = line + 1;
        lookup.header_size = header_size;
        lookup.word = first_slash + 1;
        lookup.last_slash = line_end - 3;
        return true;
    }
    return false;
}

}  // namespace

}  // namespace zelko

extern "C" {

zelko_status zelko_lookup_create(const zelko_dictionary* dictionary, zelko_lookup** out, zelko_error* error)
{
    if (!dictionary || !out)
        return zelko::fail(error, ZELKO_BAD_ARGUMENT, "zelko_lookup_create: a null argument");
    *out = nullptr;
    zelko_lookup* lookup = new (std::nothrow) zelko_lookup;
    ReadArea* area = lookup ? new (std::nothrow) ReadArea : nullptr;
    if (!area) {
        delete lookup;
        return zelko::fail(error, ZELKO_OUT_OF_MEMORY, "%s: out of memory for a lookup", dictionary->path);
    }
    lookup->dictionary = dictionary;
    lookup->area = area;
    *out = lookup;
    return ZELKO_OK;
}

void zelko_lookup_free(zelko_lookup* lookup)
{
    if (!lookup)
        return;
    delete lookup->area;
    delete lookup;
}

zelko_status zelko_lookup_start(zelko_lookup* lookup, const char* reading, size_t size, zelko_match match,
                                zelko_error* error)
{
    if (!lookup || (!reading && size > 0))
        return zelko::fail(error, ZELKO_BAD_ARGUMENT, "zelko_lookup_start: a null argument");
    if (match != ZELKO_EXACT && match != ZELKO_PREFIX)
        return zelko::fail(error, ZELKO_BAD_ARGUMENT, "zelko_lookup_start: %d is no zelko_match", static_cast<int>(match));
    lookup->done = true;
    lookup->header = nullptr;
    lookup->word = lookup->last_slash = nullptr;
    lookup->reads = 0;
    if (size == 0)
        return zelko::fail(error, ZELKO_BAD_READING, "the reading is empty");
    if (zelko::ends_inside_character(reading, size))
        return zelko::fail(error, ZELKO_BAD_READING, "the reading ends inside a double-byte character");
    const zelko_index& index = lookup->dictionary->index;
    lookup->row = zelko_row_of_reading(reading, size);
    // A header-text is shorter than its line: a longer reading matches none.
    if (lookup->row < 0 || size >= LONGEST_LINE || !index.rows[lookup->row].has_entries)
        return ZELKO_OK;
    // A header-text holds no ";", and a ";" ends it: an exact match is a
    // line that starts with the reading and a ";".
    std::memcpy(lookup->needle, "\r\n:", 3);
    std::memcpy(lookup->needle + 3, reading, size);
    lookup->needle_size = 3 + size;
    if (match == ZELKO_EXACT)
        lookup->needle[lookup->needle_size++] = ';';
    lookup->reading_size = size;
    lookup->match = match;
    const IndexRow& row = index.rows[lookup->row];
    lookup->read_at = lookup->data_offset = row.SS * BLOCK_SIZE;
    lookup->row_end = row.end;
    lookup->checked = lookup->scan = lookup->fill = 0;
    lookup->first_chunk = true;
    lookup->find_needle = chosen_kernel_set().find_needle;
    lookup->done = false;
    return ZELKO_OK;
}

int zelko_lookup_next(zelko_lookup* lookup, zelko_error* error)
{
    if (!lookup)
        return zelko::fail(error, ZELKO_BAD_ARGUMENT, "zelko_lookup_next: a null lookup"), -1;
    lookup->header = nullptr;
    while (!lookup->done) {
        if (zelko::find_match(*lookup))
            return 1;
        if (lookup->checked < lookup->fill) {
            int checked = zelko::check_lines(*lookup, error);
            if (checked < 0)
                return -1;
            if (checked > 0)
                continue;
        }
        if (lookup->read_at < lookup->row_end || lookup->first_chunk) {
            if (zelko::read_chunk(*lookup, error) < 0)
                return -1;
            continue;
        }
        if (lookup->checked < lookup->fill)
            return zelko::changed(*lookup, error, lookup->data_offset + lookup->checked, _("goes on after the row's end"));
        lookup->done = true;
    }
    return 0;
}

int64_t zelko_entry_offset(const zelko_lookup* lookup)
{
    return lookup && lookup->header ? lookup->entry_offset : -1;
}

const char* zelko_entry_header(const zelko_lookup* lookup, size_t* size)
{
    if (size)
        *size = lookup && lookup->header ? lookup->header_size : 0;
    return lookup ? lookup->header : nullptr;
}

int zelko_entry_next_word(zelko_lookup* lookup, const char** word, size_t* size)
{
    if (!lookup || !lookup->header || lookup->word > lookup->last_slash)
        return 0;
    const char* slash = static_cast<const char*>(
        std::memchr(lookup->word, '/', static_cast<std::size_t>(lookup->last_slash - lookup->word) + 1));
    assert(slash);
    if (word)
        *word = lookup->word;
    if (size)
        *size = static_cast<std::size_t>(slash - lookup->word);
    lookup->word = slash + 1;
    return 1;
}

}  // extern "C"
