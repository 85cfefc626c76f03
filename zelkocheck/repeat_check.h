// What dicrows accepts but is almost surely a slip: an entry line that
// repeats an earlier line of its row, a word that repeats an earlier word
// of its entry, and a reading that comes back on a line of its row that is
// not next to its last one (a note: that is allowed). The same code serves
// zelkocheck's pass and the language server.
//
// The lines of a row are compared by 64-bit fingerprints of their bytes
// and of their readings, in a table of fixed size. The first
// REPEAT_ROW_ENTRIES entries of each row are looked at, which is every
// entry of a row within the size limit (at most 1820 lines); the rest of a
// larger row (only the last row may be larger) is not, as a row of
// millions of lines would cost the pass many times its time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "findings.h"
#include "kana_rows.h"

// The fingerprints of an entry line, from its text without the line end.
struct EntryKeys {
    std::uint64_t line = 0;
    std::uint64_t reading = 0;
    std::uint32_t reading_length = 0;  // the reading's bytes, after the ":"
};

// The caller guarantees an entry line: ":" then the reading, ";" and the words.
EntryKeys entry_keys(const char* text, std::size_t text_length);

inline constexpr std::uint32_t REPEAT_ROW_ENTRIES = 8192;
// A window of rows holds at most twice as many entries, half the slots.
inline constexpr std::size_t REPEAT_SLOTS = std::size_t{4} * REPEAT_ROW_ENTRIES;

struct RepeatSlot {
    std::uint64_t key = 0;
    std::uint32_t line = 0;   // the last line that has the key
    std::uint32_t stamp = 0;  // the window the slot belongs to; others are empty
};

struct RepeatTable {
    RepeatSlot lines[REPEAT_SLOTS];
    RepeatSlot readings[REPEAT_SLOTS];
    std::uint32_t stamp = 1;
    std::uint32_t taken = 0;   // entries in the current window
    int row = -1;              // the row of the last entry taken
    std::uint32_t last_line = 0;  // the line of the last entry taken
    std::uint32_t run_start = 0;  // where the run of entries of row that it ends began
    std::uint32_t row_entries[ROW_COUNT] = {};  // the entries of each row taken
};

// Whether the next entry of row is looked at (one of its row's first
// REPEAT_ROW_ENTRIES).
inline bool repeats_wanted(const RepeatTable& table, int row)
{
    return table.row_entries[row] < REPEAT_ROW_ENTRIES;
}

// Empties the table, for a new file.
void start_repeats(RepeatTable& table);

// What an entry line repeats of the earlier lines of its row.
struct Repeat {
    long same_line = 0;      // the earlier line it is the same as, or 0
    long split_reading = 0;  // else the last earlier line of its reading in the same run of
                             // lines of the row, not just before it, or 0 (across lines of
                             // other rows, the order is what is wrong)
};

// Takes the entry of row on line line_number (after every earlier entry
// of the file, in their order) with its keys; repeats_wanted(table, row)
// must hold. Line numbers of the file
// beyond 2^32 - 1 count as that.
Repeat take_entry_keys(RepeatTable& table, int row, long line_number, const EntryKeys& keys);

// Adds the warning of an entry line's repeated word (the first word that
// is the same as an earlier one of the entry), if it has one. where names
// the line and its text (without the line end); the caller guarantees room.
void report_repeated_word(const Where& where, Findings& findings);

// Adds the finding of what repeat says of the entry line at where, if anything.
void report_repeat(const Where& where, const EntryKeys& keys, const Repeat& repeat, Findings& findings);

// The first word of an entry line (text without its line end) that is the
// same as an earlier word of it: its 1-based column and its bytes; column 0
// if none. A word that is empty repeats nothing.
struct RepeatedWord {
    long column = 0;
    std::size_t length = 0;
    int word = 0;     // which word (from 1)
    int earlier = 0;  // which word it repeats
};
RepeatedWord repeated_word(const char* text, std::size_t text_length);
