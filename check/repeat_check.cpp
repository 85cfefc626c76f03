#include "repeat_check.h"

#include <bit>
#include <cassert>
#include <cstring>
#include <sys/mman.h>

#include "text.h"

namespace {

constexpr std::uint64_t MULTIPLIER = 0x9E3779B97F4A7C15ull;

static_assert(sizeof(RepeatSlot) == 20, "REPEAT_BYTES_PER_ENTRY counts 20 bytes a slot");

// The first sizes: a window of rows within the size limit holds at most
// twice REPEAT_WINDOW_ENTRIES entries, which fit; few readings have more
// than one line.
constexpr int READING_BITS = 15;
constexpr int LINE_BITS = 12;

// A fingerprint of count bytes, eight at a time; the bytes up to readable
// can be read, so that the last word is read whole where it can be (a copy
// of a few bytes costs more than the rest).
std::uint64_t fingerprint(const char* bytes, std::size_t count, const char* readable)
{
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
        if (std::endian::native == std::endian::little && bytes + i + 8 <= readable) {
            std::memcpy(&word, bytes + i, 8);
            word &= (std::uint64_t{1} << (8 * (count - i))) - 1;
        } else {
            std::memcpy(&word, bytes + i, count - i);
        }
        h = (h ^ word) * MULTIPLIER;
        h ^= h >> 29;
    }
    h ^= h >> 32;
    return h * MULTIPLIER;
}

std::uint64_t key_of(const RepeatSlot& slot)
{
    return slot.key[0] | static_cast<std::uint64_t>(slot.key[1]) << 32;
}

std::uint64_t other_of(const RepeatSlot& slot)
{
    return slot.other[0] | static_cast<std::uint64_t>(slot.other[1]) << 32;
}

void set_other(RepeatSlot& slot, std::uint64_t other)
{
    slot.other[0] = static_cast<std::uint32_t>(other);
    slot.other[1] = static_cast<std::uint32_t>(other >> 32);
}

RepeatSlot slot_with(std::uint64_t key, std::uint64_t other, std::uint32_t line)
{
    RepeatSlot slot;
    slot.key[0] = static_cast<std::uint32_t>(key);
    slot.key[1] = static_cast<std::uint32_t>(key >> 32);
    set_other(slot, other);
    slot.line = line;
    return slot;
}

// Slots past the 2^bits where a run of taken slots may go on: a probe
// never wraps round, so that the table can double where it lies.
constexpr std::size_t RUN_ON = 4096;
static_assert(REPEAT_BASE_BYTES ==
              ((std::size_t{1} << READING_BITS) + (std::size_t{1} << LINE_BITS) + 2 * RUN_ON) * sizeof(RepeatSlot));

std::size_t slots_of(int bits)
{
    return (std::size_t{1} << bits) + RUN_ON;
}

std::size_t bytes_of(int bits)
{
    return slots_of(bits) * sizeof(RepeatSlot);
}

// 2^bits empty slots (and RUN_ON more); nullptr if there is no memory for them.
RepeatSlot* map_slots(int bits)
{
    void* mapped = mmap(nullptr, bytes_of(bits), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    return static_cast<RepeatSlot*>(mapped);
}

void unmap_slots(RepeatSlots& slots)
{
    if (slots.slot)
        munmap(slots.slot, bytes_of(slots.bits));
    slots = RepeatSlots{};
}

// The slot of key in slots: the one that holds it, or the empty one where
// it goes; nullptr if the run of taken slots from its home reaches the end.
// key is not 0.
RepeatSlot* slot_of(const RepeatSlots& slots, std::uint64_t key)
{
    std::size_t end = slots_of(slots.bits);
    for (std::size_t at = static_cast<std::size_t>(key >> (64 - slots.bits)); at < end; ++at) {
        std::uint64_t there = key_of(slots.slot[at]);
        if (there == key || there == 0)
            return &slots.slot[at];
    }
    return nullptr;
}

// Empty slots for a new window: 2^bits, or those of the last window if it
// took a good part of them (a window as large is likely to follow: they
// are emptied rather than made again, which costs the system more). False
// if there is no memory for them.
bool empty_slots(RepeatSlots& slots, int bits)
{
    if (slots.slot && (slots.bits == bits || slots.count * 8 >= (std::size_t{1} << slots.bits))) {
        if (slots.count > 0)
            std::memset(static_cast<void*>(slots.slot), 0, bytes_of(slots.bits));
        slots.count = 0;
        return true;
    }
    unmap_slots(slots);
    slots.slot = map_slots(bits);
    slots.bits = slots.slot ? bits : 0;
    return slots.slot != nullptr;
}

// Twice the slots, where they lie: the mapping grows (its new pages
// empty), and the keys are moved from the last slot down to their homes in
// the larger table, each above the slot it leaves, so that it lands on a
// slot already passed. A key whose new home is not above its slot (near
// the start) waits aside until the others are in. False if there is no
// memory for them, or a run of slots reaches the end (the slots are then
// of no use, and the caller gives them up).
bool double_slots(RepeatSlots& slots)
{
    void* grown = mremap(slots.slot, bytes_of(slots.bits), bytes_of(slots.bits + 1), MREMAP_MAYMOVE);
    if (grown == MAP_FAILED)
        return false;
    slots.slot = static_cast<RepeatSlot*>(grown);
    std::size_t old_end = slots_of(slots.bits);
    slots.bits += 1;
    static RepeatSlot aside[2 * RUN_ON];
    std::size_t waiting = 0;
    for (std::size_t at = old_end; at-- > 0;) {
        RepeatSlot moved = slots.slot[at];
        std::uint64_t key = key_of(moved);
        if (key == 0)
            continue;
        slots.slot[at] = RepeatSlot{};
        if ((key >> (64 - slots.bits)) > at) {
            RepeatSlot* to = slot_of(slots, key);
            if (!to)
                return false;
            *to = moved;
        } else if (waiting < sizeof aside / sizeof aside[0]) {
            aside[waiting++] = moved;
        } else {
            return false;
        }
    }
    while (waiting > 0) {
        RepeatSlot* to = slot_of(slots, key_of(aside[--waiting]));
        if (!to)
            return false;
        *to = aside[waiting];
    }
    return true;
}

// The slot of key, made in the slots if it is not there (its key is then
// 0: the caller fills it). nullptr if there is no memory for more slots, or
// no room after the key's home.
RepeatSlot* slot_made(RepeatSlots& slots, std::uint64_t key)
{
    RepeatSlot* slot = slot_of(slots, key);
    if (slot && key_of(*slot) != 0)
        return slot;
    if ((slots.count + 1) * 4 > (std::size_t{3} << slots.bits)) {
        if (!double_slots(slots))
            return nullptr;
        slot = slot_of(slots, key);
    }
    // A run of taken slots past the end, which keys of fingerprints at
    // random would all but never make, is not met by doubling again: that
    // would break the bound of the memory.
    if (!slot)
        return nullptr;
    slots.count += 1;
    return slot;
}

// A key never 0, which marks an empty slot.
std::uint64_t nonzero(std::uint64_t key)
{
    return key != 0 ? key : 1;
}

// Empties the slots of the window, and makes its first ones.
void start_window(RepeatTable& table)
{
    table.full = !empty_slots(table.readings, READING_BITS) || !empty_slots(table.lines, LINE_BITS);
    table.taken = 0;
}

}  // namespace

EntryKeys entry_keys(const char* text, std::size_t text_length)
{
    assert(text_length > 0 && text[0] == ':');
    const void* semicolon = std::memchr(text, ';', text_length);
    std::size_t end = semicolon ? static_cast<std::size_t>(static_cast<const char*>(semicolon) - text) : text_length;
    return entry_keys_at(text, text_length, end, text + text_length);
}

EntryKeys entry_keys_at(const char* text, std::size_t text_length, std::size_t end, const char* readable)
{
    assert(end > 0 && end <= text_length && readable >= text + text_length);
    EntryKeys keys;
    keys.reading_length = static_cast<std::uint32_t>(end - 1);
    keys.reading = fingerprint(text + 1, end - 1, readable);
    // The line's from its reading's and that of the rest, which do not
    // wait for each other.
    std::uint64_t rest = fingerprint(text + end, text_length - end, readable);
    std::uint64_t h = (keys.reading ^ (rest << 23 | rest >> 41)) * MULTIPLIER;
    h ^= h >> 32;
    keys.line = h * MULTIPLIER;
    return keys;
}

void start_repeats(RepeatTable& table, std::uint32_t row_limit)
{
    assert(row_limit > 0 && row_limit <= REPEAT_ROW_ENTRIES);
    table.row_limit = row_limit;
    // A new file starts small, whatever the last one held.
    free_repeats(table);
    start_window(table);
    table.row = -1;
    table.last_line = 0;
    table.run_start = 0;
    table.largest = 0;
    std::memset(table.row_entries, 0, sizeof table.row_entries);
}

std::size_t repeat_bytes(const RepeatTable& table)
{
    std::size_t bytes = 0;
    for (const RepeatSlots* slots : {&table.readings, &table.lines})
        bytes += slots->slot ? bytes_of(slots->bits) : 0;
    return bytes;
}

void free_repeats(RepeatTable& table)
{
    unmap_slots(table.readings);
    unmap_slots(table.lines);
}

void prefetch_entry_keys(const RepeatTable& table, int row, const EntryKeys& keys)
{
    std::uint64_t key = nonzero(keys.reading ^ static_cast<std::uint64_t>(row + 1) * MULTIPLIER);
    if (table.readings.slot)
        __builtin_prefetch(&table.readings.slot[key >> (64 - table.readings.bits)], 1);
}

Repeat take_entry_keys(RepeatTable& table, int row, long line_number, const EntryKeys& keys)
{
    // A new window where a row starts after REPEAT_WINDOW_ENTRIES, so that
    // a row's entries within the size limit all meet in one.
    if (row != table.row && table.taken >= REPEAT_WINDOW_ENTRIES)
        start_window(table);
    bool follows = row == table.row;  // the entry before it is of its row
    std::uint32_t before = table.last_line;
    std::uint32_t line = line_number > 0xFFFFFFFFL ? 0xFFFFFFFFu : static_cast<std::uint32_t>(line_number);
    if (!follows)
        table.run_start = line;
    assert(repeats_wanted(table, row));
    table.row_entries[row] += 1;
    table.taken += 1;
    if (table.taken > table.largest)
        table.largest = table.taken;
    table.row = row;
    table.last_line = line;
    Repeat repeat;
    if (table.full)
        return repeat;
    // The row goes into the keys, so that rows never meet.
    std::uint64_t salt = static_cast<std::uint64_t>(row + 1) * MULTIPLIER;
    std::uint64_t line_key = nonzero(keys.line ^ salt);
    std::uint64_t reading_key = nonzero(keys.reading ^ salt);
    RepeatSlot* reading = slot_made(table.readings, reading_key);
    if (!reading) {
        table.full = true;
        return repeat;
    }
    if (key_of(*reading) == 0) {
        // A new reading: its line is new too.
        *reading = slot_with(reading_key, line_key, line);
        assert(repeat_bytes(table) <= REPEAT_BASE_BYTES + REPEAT_BYTES_PER_ENTRY * table.largest);
        assert(repeat_bytes(table) <= REPEAT_BYTES_MAX);
        return repeat;
    }
    std::uint64_t only = other_of(*reading);
    if (only == line_key) {
        // Every earlier line of the reading is this one.
        repeat.same_line = reading->line;
    } else {
        if (only != 0) {
            // The reading's second line: its first goes into the lines.
            RepeatSlot* first = slot_made(table.lines, only);
            if (!first) {
                table.full = true;
                return repeat;
            }
            *first = slot_with(only, 0, reading->line);
            set_other(*reading, 0);
        }
        RepeatSlot* same = slot_made(table.lines, line_key);
        if (!same) {
            table.full = true;
            return repeat;
        }
        if (key_of(*same) != 0)
            repeat.same_line = same->line;
        *same = slot_with(line_key, 0, line);
    }
    if (repeat.same_line == 0 && reading->line >= table.run_start && !(follows && reading->line == before))
        repeat.split_reading = reading->line;
    reading->line = line;
    assert(repeat_bytes(table) <= REPEAT_BASE_BYTES + REPEAT_BYTES_PER_ENTRY * table.largest);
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
        for (int w = 0; size > 0 && w < words; ++w) {
            if (length[w] == size && std::memcmp(start[w], at, size) == 0) {
                found.column = at - text + 1;
                found.length = size;
                found.word = words + 1;
                found.earlier = w + 1;
                return found;
            }
        }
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

void report_repeats_passed(RepeatTable& table, int row, const Where& where, Findings& findings)
{
    assert(!repeats_wanted(table, row));
    if (table.row_entries[row] != table.row_limit)
        return;
    table.row_entries[row] += 1;  // said: the count stays past the entries compared
    char head[shown_size(2)];
    show_sjis(KANA_ROWS[row], 2, head);
    Where at = where;
    at.column = 1;
    add_finding(findings, Severity::Note, at, Message::RepeatsPassed, head, table.row_limit);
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
        at.column = 2;
        add_finding(findings, Severity::Note, at, Message::SplitReading, quoted, repeat.split_reading);
    }
}
