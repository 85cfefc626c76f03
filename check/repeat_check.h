// What dicrows accepts but is almost surely a slip: an entry line that
// repeats an earlier line of its row, a word that repeats an earlier word
// of its entry, and a reading that comes back on a line of its row that is
// not next to its last one (a note: that is allowed). The same code serves
// zelkocheck's pass and the language server.
//
// The lines of a row are compared by 64-bit fingerprints of their bytes
// and of their readings, the first REPEAT_ROW_ENTRIES entries of every
// row (every entry of any row of a real dictionary). The entries are taken
// in windows: a new one starts where a row starts after
// REPEAT_WINDOW_ENTRIES entries, so that all the entries of a row within
// the size limit meet in one, and the table is as large as its window:
// one slot for each reading, found by its fingerprint, that holds its last
// line and, while the reading has one line, that line's fingerprint; the
// lines of a reading that has more go into a second table. So a line whose
// reading is new costs one look-up, and the tables grow with the window,
// at most REPEAT_BYTES_PER_ENTRY bytes for each of its entries, and start
// again small with the next one unless it was large. A window holds fewer
// than REPEAT_WINDOW_ENTRIES entries besides those of its last row, so the
// tables are as large as the largest row, never as the file, and never
// past REPEAT_BYTES_MAX.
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

// The same where the caller knows where the first ";" stands, and that
// the bytes up to readable (at or after the text's end) can be read.
EntryKeys entry_keys_at(const char* text, std::size_t text_length, std::size_t semicolon, const char* readable);

inline constexpr std::uint32_t REPEAT_WINDOW_ENTRIES = 8192;

// The entries of a row that are compared: many times the last row of any
// dictionary made from real word lists (the only row without a size
// limit, some 11,000 entries when every list is joined), while a row of
// millions of entries, each new reading a look-up far in memory, would
// cost the check many times its time. The first entry past them gets a
// note (repeats_passed).
inline constexpr std::uint32_t REPEAT_ROW_ENTRIES = std::uint32_t{1} << 17;

// A slot: a key (0: empty), a second key, and a line; 4-byte words, so
// that it takes 20 bytes.
struct RepeatSlot {
    std::uint32_t key[2];
    std::uint32_t other[2];
    std::uint32_t line;
};

// Slots found by the high bits of their keys, 2^bits of them, at most
// three quarters taken.
struct RepeatSlots {
    RepeatSlot* slot = nullptr;
    int bits = 0;
    std::size_t count = 0;
};

// The slots take at most this many bytes for each entry of the largest
// window, beyond REPEAT_BASE_BYTES: a table doubles where it lies when
// three quarters of it are taken, so it holds at most 8/3 slots of 20
// bytes a key; a window's entries give each table at most one key each (a
// reading's, or a line's, the first line of a reading counted with the
// reading's second); and a table may be kept from an earlier window, so
// each is counted at the largest: 2 x 8/3 x 20 bytes, rounded up.
inline constexpr std::size_t REPEAT_BYTES_PER_ENTRY = 107;
// The first slots of both tables, and the few past the end of each where a
// run of taken slots may go on (repeat_check.cpp says how many).
inline constexpr std::size_t REPEAT_BASE_BYTES = ((std::size_t{1} << 15) + (std::size_t{1} << 12) + 2 * 4096) * 20;
// A window holds fewer than REPEAT_WINDOW_ENTRIES entries besides those of
// its last row, of which at most REPEAT_ROW_ENTRIES are taken: so the
// tables never pass this, whatever the file (about 15 MiB).
inline constexpr std::size_t REPEAT_BYTES_MAX =
    REPEAT_BASE_BYTES + REPEAT_BYTES_PER_ENTRY * (REPEAT_WINDOW_ENTRIES + REPEAT_ROW_ENTRIES);

struct RepeatTable {
    RepeatSlots readings;      // by the reading's key: its last line; other, its one line's key, or 0
    RepeatSlots lines;         // by the line's key, of readings of more than one line: its last line
    std::uint32_t taken = 0;   // entries in the current window
    int row = -1;              // the row of the last entry taken
    std::uint32_t last_line = 0;  // the line of the last entry taken
    std::uint32_t run_start = 0;  // where the run of entries of row that it ends began
    bool full = false;         // no memory for more slots: the rest of the window is not compared
    std::uint32_t largest = 0;  // the most entries of a window so far
    std::uint32_t row_entries[ROW_COUNT] = {};  // the entries of each row taken
    std::uint32_t row_limit = REPEAT_ROW_ENTRIES;  // the entries of a row compared
};

// Whether the next entry of row is compared: one of its row's first
// table.row_limit.
inline bool repeats_wanted(const RepeatTable& table, int row)
{
    return table.row_entries[row] < table.row_limit;
}

// The bytes of the table's slots now; at most REPEAT_BASE_BYTES +
// REPEAT_BYTES_PER_ENTRY x table.largest.
std::size_t repeat_bytes(const RepeatTable& table);

// Empties the table, for a new file: its first slots made anew. A row is
// compared in its first row_limit entries (at most REPEAT_ROW_ENTRIES:
// fewer where a check must be quick, as in an editor).
void start_repeats(RepeatTable& table, std::uint32_t row_limit = REPEAT_ROW_ENTRIES);

// Gives back the table's slots.
void free_repeats(RepeatTable& table);

// What an entry line repeats of the earlier lines of its row.
struct Repeat {
    long same_line = 0;      // the earlier line it is the same as, or 0
    long split_reading = 0;  // else the last earlier line of its reading in the same run of
                             // lines of the row, not just before it, or 0 (across lines of
                             // other rows, the order is what is wrong)
};

// Takes the entry of row on line line_number (after every earlier entry
// of the file, in their order) with its keys; repeats_wanted(table, row)
// must hold. Line numbers of the file beyond 2^32 - 1 count as that.
Repeat take_entry_keys(RepeatTable& table, int row, long line_number, const EntryKeys& keys);

// Asks for the slot where take_entry_keys will look first for an entry of
// row with keys, so that a batch of lines waits for memory once.
void prefetch_entry_keys(const RepeatTable& table, int row, const EntryKeys& keys);

// Adds the warning of an entry line's repeated word (the first word that
// is the same as an earlier one of the entry), if it has one. where names
// the line and its text (without the line end); the caller guarantees room.
void report_repeated_word(const Where& where, Findings& findings);

// Adds the note that the entries of row from the one at where on are not
// compared, once a row: where is its first entry for which
// repeats_wanted(table, row) is false.
void report_repeats_passed(RepeatTable& table, int row, const Where& where, Findings& findings);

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
