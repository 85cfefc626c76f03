// The lookup of a reading: its row's blocks are read a chunk at a time and
// split into entry lines, each judged as the index builder judges it.
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dictionary_line.h"
#include "dictionary_read.h"
#include "entry_line.h"
#include "failure.h"
#include "kana_rows.h"
#include "sjis_bytes.h"
#include "zelko/dictionary.h"

namespace zelko {

static_assert(LOOKUP_CHUNK % BLOCK_SIZE == 0 && LOOKUP_CHUNK >= BLOCK_SIZE);

// True when the text ends inside a double-byte character.
static bool ends_inside_character(const char* text, std::size_t size)
{
    std::size_t i = 0;
    while (i < size)
        i += is_lead_byte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    return i > size;
}

bool start_lookup(const Dictionary& dictionary, const char* reading, std::size_t size, Match match, Lookup& lookup,
                  Error& error)
{
    assert(dictionary.fd >= 0);
    lookup.dictionary = &dictionary;
    lookup.done = true;
    if (size == 0)
        return fail(error, "the reading is empty");
    if (ends_inside_character(reading, size))
        return fail(error, "the reading ends inside a double-byte character");
    // A header-text is shorter than its line: a longer reading matches none.
    lookup.row = row_of_reading(reading, size);
    if (lookup.row < 0 || size > sizeof lookup.reading || !dictionary.index.rows[lookup.row].has_entries)
        return true;
    std::memcpy(lookup.reading, reading, size);
    lookup.reading_size = size;
    lookup.match = match;
    const IndexRow& row = dictionary.index.rows[lookup.row];
    lookup.read_at = row.SS * BLOCK_SIZE;
    lookup.buffer_offset = lookup.read_at;
    lookup.begin = lookup.fill = 0;
    lookup.done = false;
    return true;
}

namespace {

// The index row of the reading; the lookup must have been started on a row.
const IndexRow& row_of_lookup(const Lookup& lookup)
{
    return lookup.dictionary->index.rows[lookup.row];
}

// The line at offset does not belong where the index puts it.
Step misplaced(Lookup& lookup, Error& error, std::int64_t offset, const char* why)
{
    char label[ROW_LABEL_SIZE];
    row_label(lookup.row, label);
    lookup.done = true;
    fail(error, "%s: the line at offset %lld %s, but %s puts it in %s; run dicrows again",
         lookup.dictionary->dictionary_path, static_cast<long long>(offset), why, lookup.dictionary->index_path,
         label);
    return Step::Failed;
}

// Reads the next chunk of the row behind the bytes not yet taken, which
// move to the front of the buffer first.
Step read_chunk(Lookup& lookup, Error& error)
{
    std::size_t kept = lookup.fill - lookup.begin;
    std::memmove(lookup.buffer, lookup.buffer + lookup.begin, kept);
    lookup.buffer_offset += static_cast<std::int64_t>(lookup.begin);
    lookup.begin = 0;
    lookup.fill = kept;
    std::int64_t end = row_of_lookup(lookup).end;
    std::size_t want = end - lookup.read_at < std::int64_t{LOOKUP_CHUNK} ? static_cast<std::size_t>(end - lookup.read_at)
                                                                       : LOOKUP_CHUNK;
    assert(kept + want <= sizeof lookup.buffer);
    ssize_t got = read_dictionary_at(lookup.dictionary->fd, lookup.buffer + kept, want, lookup.read_at);
    if (got < 0) {
        lookup.done = true;
        fail(error, "%s: cannot read: %s", lookup.dictionary->dictionary_path, std::strerror(errno));
        return Step::Failed;
    }
    if (static_cast<std::size_t>(got) < want) {
        lookup.done = true;
        fail(error, "%s: the file ends at offset %lld, before the end of its rows at offset %lld; run dicrows again",
             lookup.dictionary->dictionary_path, static_cast<long long>(lookup.read_at + got),
             static_cast<long long>(lookup.dictionary->end));
        return Step::Failed;
    }
    lookup.read_at += got;
    lookup.fill += static_cast<std::size_t>(got);
    // The first chunk starts at the row's start block: pass over the lines
    // of the rows before it.
    std::int64_t start = row_of_lookup(lookup).start;
    if (lookup.buffer_offset < start) {
        assert(start - lookup.buffer_offset <= static_cast<std::int64_t>(lookup.fill));
        lookup.begin = static_cast<std::size_t>(start - lookup.buffer_offset);
    }
    return Step::Entry;
}

// Splits a line that passed the syntax checks into its header-text and words.
void split_entry(const char* line, std::size_t length, std::int64_t offset, Entry& entry)
{
    const char* first_slash = static_cast<const char*>(std::memchr(line, '/', length));
    assert(first_slash && first_slash - line >= 2 && first_slash[-1] == ';');
    entry.offset = offset;
    entry.header = Text{line + 1, static_cast<std::size_t>(first_slash - line) - 2};
    entry.word_count = 0;
    const char* last_slash = line + length - 3;  // before the CR LF
    for (const char* word = first_slash + 1; word <= last_slash;) {
        const char* slash = static_cast<const char*>(std::memchr(word, '/', static_cast<std::size_t>(last_slash - word) + 1));
        assert(slash && entry.word_count < ENTRY_WORDS_MAX);
        entry.words[entry.word_count++] = Text{word, static_cast<std::size_t>(slash - word)};
        word = slash + 1;
    }
}

// True when the header-text is the reading, or with Match::Prefix starts with it.
bool matches(const Lookup& lookup, const Text& header)
{
    if (header.size < lookup.reading_size || (lookup.match == Match::Exact && header.size != lookup.reading_size))
        return false;
    return std::memcmp(header.bytes, lookup.reading, lookup.reading_size) == 0;
}

}  // namespace

Step next_entry(Lookup& lookup, Entry& entry, Error& error)
{
    while (!lookup.done) {
        std::int64_t offset = lookup.buffer_offset + static_cast<std::int64_t>(lookup.begin);
        std::int64_t end = row_of_lookup(lookup).end;
        if (offset == end && lookup.read_at == end) {
            lookup.done = true;
            break;
        }
        const char* line = lookup.buffer + lookup.begin;
        LineEnd line_end = find_line_end(line, lookup.fill - lookup.begin);
        switch (line_end.kind) {
        case LineEnd::Kind::Line:
            break;
        case LineEnd::Kind::TooLong:
            return misplaced(lookup, error, offset, "is longer than an entry line may be");
        case LineEnd::Kind::EndMark:
            return misplaced(lookup, error, offset, "holds a Ctrl-Z");
        case LineEnd::Kind::Partial:
            if (lookup.read_at == end)
                return misplaced(lookup, error, offset, "goes on after the row's end");
            if (read_chunk(lookup, error) == Step::Failed)
                return Step::Failed;
            continue;
        }
        const std::size_t length = line_end.length;
        lookup.begin += length;
        DictionaryLine judged = judge_dictionary_line(line, length);
        if (judged.rule != SyntaxRule::None)
            return misplaced(lookup, error, offset, "is no entry line");
        if (judged.row != lookup.row) {
            char why[ROW_LABEL_SIZE + 32] = "is no entry of any row";
            if (judged.row >= 0) {
                char label[ROW_LABEL_SIZE];
                row_label(judged.row, label);
                std::snprintf(why, sizeof why, "is an entry of %s", label);
            }
            return misplaced(lookup, error, offset, why);
        }
        // Most lines of a row do not match: their words are not split.
        const char* first_slash = static_cast<const char*>(std::memchr(line, '/', length));
        if (matches(lookup, Text{line + 1, static_cast<std::size_t>(first_slash - line) - 2})) {
            split_entry(line, length, offset, entry);
            return Step::Entry;
        }
    }
    return Step::Done;
}

}  // namespace zelko
