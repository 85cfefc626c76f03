// The entries of the dictionary being made: each reading once, with its
// words in the order in which they first came and each word once. The
// readings and words are Shift-JIS bytes kept in blocks that never move;
// the entries and words are flat arrays of references to them, the
// readings found through an open-addressing table, the words of an entry
// linked in their order. Only the lookup tables are given back before the
// run ends: the rest is needed until the dictionary is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "grown_array.h"

// Bytes in the store: block << BLOCK_SHIFT | offset in the block.
using ByteRef = std::uint32_t;
inline constexpr int BLOCK_SHIFT = 20;

inline constexpr std::uint32_t NO_WORD = 0xFFFFFFFF;
inline constexpr std::uint32_t NO_ENTRY = 0xFFFFFFFF;

struct StoredWord {
    ByteRef at;
    std::uint32_t size;
    std::uint32_t next;   // the entry's next word, NO_WORD after the last
    std::uint32_t entry;  // its entry; NO_ENTRY once taken out
};

// An entry's index is the order in which its reading first came.
struct StoredEntry {
    ByteRef reading_at;
    std::uint16_t reading_size;
    std::int16_t row;
    std::uint32_t first_word;  // NO_WORD for none
    std::uint32_t last_word;
    std::uint32_t word_count;
};

// An open-addressing table: an item's index + 1 in the low half of a
// slot, its hash in the high half; 0 for a free slot. A power of two
// long, at most half full.
struct SlotTable {
    std::uint64_t* slots = nullptr;
    std::size_t size = 0;
    std::size_t count = 0;
};

struct EntryStore {
    std::vector<char*> blocks;
    std::size_t block_used = 0;  // bytes of the last block taken
    GrownArray<StoredEntry> entries;
    GrownArray<StoredWord> words;
    SlotTable by_reading;  // the entries
    SlotTable word_sets;   // the words of the entries of many words
    // The count of entries after each source read in, in the order read:
    // an entry came first from the first source whose end is past its index.
    std::vector<std::uint32_t> source_ends;
};

// The bytes that ref names, size of them.
inline std::string_view stored_bytes(const EntryStore& store, ByteRef ref, std::size_t size)
{
    return {store.blocks[ref >> BLOCK_SHIFT] + (ref & ((1u << BLOCK_SHIFT) - 1)), size};
}

inline std::string_view reading_of(const EntryStore& store, const StoredEntry& entry)
{
    return stored_bytes(store, entry.reading_at, entry.reading_size);
}

inline std::string_view word_of(const EntryStore& store, const StoredWord& word)
{
    return stored_bytes(store, word.at, word.size);
}

// The entry of reading (of at most LONGEST_LINE bytes), made (with row)
// if the store has none; the store holds its bytes. *created says whether
// it was made.
std::size_t entry_of(EntryStore& store, std::string_view reading, int row, bool* created);

// The hash by which the store looks a reading up.
std::uint32_t reading_hash(std::string_view reading);

// Has the processor fetch the place where the reading of hash is looked
// for first, ahead of the entry_of_hash that looks it up: a hint, which
// changes nothing, so that other work hides the wait for memory.
void prefetch_reading(const EntryStore& store, std::uint32_t hash);

// entry_of, with the reading's hash (reading_hash) known.
std::size_t entry_of_hash(EntryStore& store, std::string_view reading, std::uint32_t hash, int row, bool* created);

// Adds word (of at most LONGEST_LINE bytes) to the entry at index, unless
// the entry holds it already. Returns true if it was added.
bool add_word(EntryStore& store, std::size_t index, std::string_view word);

// Whether the entry at index holds word.
bool holds_word(const EntryStore& store, std::size_t index, std::string_view word);

// Takes out of the entry at index the words that keep(word) is false for,
// keeping the others in their order. Returns the number taken out.
template <typename Keep>
std::size_t take_out_words(EntryStore& store, std::size_t index, Keep keep)
{
    StoredEntry& entry = store.entries[index];
    std::size_t taken = 0;
    std::uint32_t before = NO_WORD;
    for (std::uint32_t at = entry.first_word; at != NO_WORD;) {
        StoredWord& word = store.words[at];
        std::uint32_t next = word.next;
        if (keep(word_of(store, word))) {
            before = at;
        } else {
            (before == NO_WORD ? entry.first_word : store.words[before].next) = next;
            if (entry.last_word == at)
                entry.last_word = before;
            word.entry = NO_ENTRY;
            entry.word_count -= 1;
            taken += 1;
        }
        at = next;
    }
    return taken;
}

// Marks the end of a source read into the store: the entries made since
// the mark before came first from it.
void end_source(EntryStore& store);

// The index of the entry of reading, or -1.
long find_entry(const EntryStore& store, std::string_view reading);

// Frees the tables that find readings and words: after this only the
// entries, their words and their bytes may be used.
void drop_lookup_tables(EntryStore& store);

// Gives back everything the store holds; it is empty after this. (A run of
// zelkodic ends without it; a program that makes many dictionaries calls it.)
void free_entry_store(EntryStore& store);

// The entries' indexes in the order of the dictionary: descending
// Shift-JIS byte order of their readings, which is the order of the rows.
std::vector<std::uint32_t> dictionary_order(const EntryStore& store);
