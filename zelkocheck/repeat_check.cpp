/*
 * Finds repeated entry lines, readings that come back after other lines, and repeated words within
 * one entry. entry_keys turns a line into two fingerprints; take_entry_keys looks both up in the
 * tables of a RepeatTable, records the line there and returns what it repeats, which report_repeat
 * turns into a finding. The table carries state from one entry to the next, so entries must come
 * in file order. repeated_word needs no table, as it compares the words of a single line directly.
 */
#include "repeat_check.h"

#include <cassert>
#include <cstring>

#include "text.h"

namespace {

constexpr std::uint64_t MULTIPLIER = 0x9E3779B97F4A7C15ull;

// A fingerprint of count bytes, eight at a time.
std::uint64_t fingerprint(const char* bytes, std::size_t count)
{
    // The length seeds the hash because the last bytes are padded with zeros below: without it, a
    // text and the same text with a zero byte added could give one value.
    std::uint64_t h = count * MULTIPLIER;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * MULTIPLIER;
        h ^= h >> 29;
    }
    if (i < count) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, count - i);
        h = (h ^ word) * MULTIPLIER;
        h ^= h >> 29;
    }
    h ^= h >> 32;
    return h * MULTIPLIER;
}

// The slot of key in slots of the current window: the one that holds it,
// or the empty one where it goes.
RepeatSlot& slot_of(RepeatSlot* slots, std::uint32_t stamp, std::uint64_t key)
{
    std::size_t at = static_cast<std::size_t>(key >> 40) & (REPEAT_SLOTS - 1);
    // The probe ends because a window fills at most half the slots, so one with another stamp is
    // met. REPEAT_SLOTS is 32768, a power of two, so the mask wraps 32767 to 0.
    while (slots[at].stamp == stamp && slots[at].key != key)
        at = (at + 1) & (REPEAT_SLOTS - 1);
    return slots[at];
}

}  // namespace

EntryKeys entry_keys(const char* text, std::size_t text_length)
{
    assert(text_length > 0 && text[0] == ':');
    EntryKeys keys;
    const void* semicolon = std::memchr(text, ';', text_length);
    // Without a semicolon the reading runs to the end of the text. For ":ab;/x/" end is 3 and the
    // reading is the 2 bytes after the colon.
    std::size_t end = semicolon ? static_cast<std::size_t>(static_cast<const char*>(semicolon) - text) : text_length;
    keys.reading_length = static_cast<std::uint32_t>(end - 1);
    keys.reading = fingerprint(text + 1, end - 1);
    keys.line = fingerprint(text, text_length);
    return keys;
}

void start_repeats(RepeatTable& table)
{
    // Stamps are never 0, so a fresh table is empty; wrapping round would
    // take 2^32 windows.
    table.stamp += 1;
    // Old slots would seem current once the count came back to their stamp, so both tables are
    // cleared in full.
    if (table.stamp == 0) {
        for (RepeatSlot& s : table.lines)
            s.stamp = 0;
        for (RepeatSlot& s : table.readings)
            s.stamp = 0;
        table.stamp = 1;
    }
    table.taken = 0;
    for (std::uint32_t& entries : table.row_entries)
        entries = 0;
    table.row = -1;
    table.last_line = 0;
    table.run_start = 0;
}

Repeat take_entry_keys(RepeatTable& table, int row, long line_number, const EntryKeys& keys)
{
    assert(repeats_wanted(table, row));
    // A new window where a row starts after REPEAT_ROW_ENTRIES, so that
    // a row's entries (at most as many) all meet in one, and the keys of a
    // window take at most half its slots.
    if (row != table.row && table.taken >= REPEAT_ROW_ENTRIES) {
        // start_repeats also resets what belongs to the file rather than the window, so that is
        // saved and put back: the row counts, which enforce REPEAT_ROW_ENTRIES, and the place of
        // the last entry.
        int keep_row = table.row;
        std::uint32_t keep_line = table.last_line;
        std::uint32_t keep_start = table.run_start;
        std::uint32_t keep_entries[ROW_COUNT];
        std::memcpy(keep_entries, table.row_entries, sizeof keep_entries);
        start_repeats(table);
        std::memcpy(table.row_entries, keep_entries, sizeof keep_entries);
        table.row = keep_row;
        table.last_line = keep_line;
        table.run_start = keep_start;
    }
    bool follows = row == table.row;  // the entry before it is of its row
    std::uint32_t before = table.last_line;
    std::uint32_t line = line_number > 0xFFFFFFFFL ? 0xFFFFFFFFu : static_cast<std::uint32_t>(line_number);
    if (!follows)
        table.run_start = line;
    // The row goes into the keys, so that rows never meet.
    std::uint64_t salt = static_cast<std::uint64_t>(row + 1) * MULTIPLIER;
    Repeat repeat;
    RepeatSlot& same = slot_of(table.lines, table.stamp, keys.line ^ salt);
    if (same.stamp == table.stamp)
        repeat.same_line = same.line;
    same = RepeatSlot{keys.line ^ salt, line, table.stamp};
    RepeatSlot& reading = slot_of(table.readings, table.stamp, keys.reading ^ salt);
    if (reading.stamp == table.stamp && repeat.same_line == 0 && reading.line >= table.run_start &&
        !(follows && reading.line == before))
        repeat.split_reading = reading.line;
    reading = RepeatSlot{keys.reading ^ salt, line, table.stamp};
    table.taken += 1;
    table.row_entries[row] += 1;
    table.row = row;
    table.last_line = line;
    return repeat;
}

RepeatedWord repeated_word(const char* text, std::size_t text_length)
{
    RepeatedWord found;
    const char* end = text + text_length;
    const char* slash = static_cast<const char*>(std::memchr(text, '/', text_length));
    if (!slash)
        return found;
    // The words so far: their starts and lengths (an entry holds few).
    constexpr int KEPT = 64;
    const char* start[KEPT];
    std::size_t length[KEPT];
    int words = 0;
    for (const char* at = slash + 1; at < end;) {
        const char* close = static_cast<const char*>(std::memchr(at, '/', static_cast<std::size_t>(end - at)));
        if (!close)
            break;
        std::size_t size = static_cast<std::size_t>(close - at);
        // In ":a;/x/y/x/" the third word matches the first, giving column 9, word 3 and earlier 1.
        // An empty word matches nothing but still counts in the numbering.
        for (int w = 0; size > 0 && w < words; ++w) {
            if (length[w] == size && std::memcmp(start[w], at, size) == 0) {
                found.column = at - text + 1;
                found.length = size;
                found.word = words + 1;
                found.earlier = w + 1;
                return found;
            }
        }
        // The 65th word has been compared with the 64 kept before the search ends here.
        if (words == KEPT)
            break;
        start[words] = at;
        length[words] = size;
        words += 1;
        at = close + 1;
    }
    return found;
}

void report_repeated_word(const Where& where, Findings& findings)
{
    RepeatedWord word = repeated_word(where.text, where.text_length);
    if (word.column > 0) {
        char quoted[QUOTE_SIZE];
        quote_sjis(where.text + word.column - 1, word.length, quoted);
        Where at = where;
        at.column = word.column;
        add_finding(findings, Severity::Warning, at, Message::RepeatedWord, word.word, quoted, word.earlier);
    }
}

void report_repeat(const Where& where, const EntryKeys& keys, const Repeat& repeat, Findings& findings)
{
    Where at = where;
    if (repeat.same_line > 0) {
        at.column = 1;
        add_finding(findings, Severity::Warning, at, Message::RepeatedLine, repeat.same_line);
    } else if (repeat.split_reading > 0) {
        char quoted[QUOTE_SIZE];
        quote_sjis(where.text + 1, keys.reading_length, quoted);
        // Column 2 is the first byte of the reading, after the colon.
        at.column = 2;
        add_finding(findings, Severity::Note, at, Message::SplitReading, quoted, repeat.split_reading);
    }
}
