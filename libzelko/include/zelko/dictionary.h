// A dictionary "zelko.dic" opened through its index, and the lookup of a
// reading: only the blocks of the reading's row are read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zelko/common.h"
#include "zelko/index.h"

namespace zelko {

// An entry line is at most this long, CR LF included.
inline constexpr std::size_t ENTRY_LINE_MAX = 1023;
// The most words such a line can hold: ":" a two-byte head ";" "/", then
// words of one byte each with their "/", then CR LF.
inline constexpr int ENTRY_WORDS_MAX = 508;
static_assert(4 + 1 + 2 * ENTRY_WORDS_MAX + 2 == ENTRY_LINE_MAX);

inline constexpr char DICTIONARY_FILE_NAME[] = "zelko.dic";
inline constexpr std::size_t PATH_SHOWN_MAX = 256;  // longer paths are cut in messages

struct Dictionary {
    int fd = -1;
    Index index;
    std::int64_t end = 0;  // where the entries end: index_end(index)
    char index_path[PATH_SHOWN_MAX] = {};
    char dictionary_path[PATH_SHOWN_MAX] = {};
};

// Opens the index at index_path and checks it (as open_index does), then
// opens the dictionary at dictionary_path and checks that the index was
// made from it as it is now: its entry lines end where the last row with
// entries ends (at the end of the file, or where a Ctrl-Z ends it). A
// stale index is refused with a message that says to run dicrows again.
// Messages begin with the path of the file concerned. On success the
// caller must close_dictionary when done; on failure nothing is left open.
ZELKO_API bool open_dictionary(const char* index_path, const char* dictionary_path, Dictionary& dictionary,
                               Error& error);

// open_dictionary on the files INDEX_FILE_NAME and DICTIONARY_FILE_NAME in
// directory.
ZELKO_API bool open_dictionary_in(const char* directory, Dictionary& dictionary, Error& error);

// Closes what open_dictionary opened; harmless on a closed dictionary.
ZELKO_API void close_dictionary(Dictionary& dictionary);

enum class Match {
    Exact,   // the header-text equals the reading
    Prefix,  // the header-text starts with the reading
};

// One entry line that matched, its parts pointing into the Lookup that
// found it; valid until the next call of next_entry on that Lookup.
struct Entry {
    std::int64_t offset = 0;  // where the line starts in the dictionary
    Text header;              // the header-text, between ":" and ";"
    int word_count = 0;
    Text words[ENTRY_WORDS_MAX];
};

// The state of one lookup, between start_lookup and the last next_entry.
// Its fields are the library's; a caller only passes it on.
inline constexpr std::size_t LOOKUP_CHUNK = 8 * BLOCK_SIZE;  // bytes asked of the file at once
struct Lookup {
    const Dictionary* dictionary = nullptr;
    char reading[ENTRY_LINE_MAX] = {};
    std::size_t reading_size = 0;
    Match match = Match::Exact;
    int row = -1;
    bool done = true;
    std::int64_t read_at = 0;          // the next offset to read
    std::int64_t buffer_offset = 0;    // the offset of buffer[0]
    std::size_t begin = 0, fill = 0;   // the unread bytes are buffer[begin, fill)
    char buffer[ENTRY_LINE_MAX + LOOKUP_CHUNK];
};

enum class Step {
    Entry,   // entry holds the next entry that matches
    Done,    // no more entries match
    Failed,  // error says what; the lookup is over
};

// Starts looking up reading, size bytes of Shift-JIS text: the entries of
// the row of its first character, in file order, whose header-text equals
// it or, with Match::Prefix, starts with it. A reading that no header can
// match (its first character heads no row, or the row has no entries)
// simply finds nothing. Fails for an empty reading and for one that ends
// inside a double-byte character. The dictionary must stay open while
// the lookup runs; the reading is copied.
ZELKO_API bool start_lookup(const Dictionary& dictionary, const char* reading, std::size_t size, Match match,
                            Lookup& lookup, Error& error);

// The next entry that matches. Reads the row's bytes, and no others, from
// the start of its start block to its end, a chunk at a time, passing over
// the lines of the rows before it. Every line of the row is checked as the
// index builder checks it; a line that is not an entry of the row (the
// dictionary was changed after the index was made, or damaged) fails with
// a message that says to run dicrows again. Memory does not grow with the
// size of the row.
ZELKO_API Step next_entry(Lookup& lookup, Entry& entry, Error& error);

}  // namespace zelko
