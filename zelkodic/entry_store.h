// The entries of the dictionary being made: each reading once, with its
// words in the order in which they first came and each word once. The
// readings and words are Shift-JIS bytes, kept in blocks that never move,
// so that the views of them stay valid while the store grows.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct StoredEntry {
    std::string_view reading;
    int row = -1;
    long order = 0;  // when the reading first came: the priority of the entry (lower first)
    std::vector<std::string_view> words;
    bool dropped = false;  // left out to fit its row
};

struct EntryStore {
    std::vector<std::unique_ptr<char[]>> blocks;
    std::size_t block_left = 0;
    char* block_at = nullptr;
    std::vector<StoredEntry> entries;
    std::unordered_map<std::string_view, std::size_t> by_reading{1 << 16};
    // For an entry of many words, the set of them, so that a repeated word is found at once.
    std::unordered_map<std::size_t, std::unordered_set<std::string_view>> word_sets;
    long next_order = 0;
};

// What adding a pair did.
struct Added {
    bool new_entry = false;     // the reading was not in the store yet
    bool repeated_word = false; // the word was there already: kept once
};

// The entry of reading, made (with row) if the store has none; the store
// holds its bytes. *created says whether it was made.
std::size_t entry_of(EntryStore& store, std::string_view reading, int row, bool* created);

// Adds word to the entry at index, unless the entry holds it already.
// Returns true if it was added.
bool add_word(EntryStore& store, std::size_t index, std::string_view word);

// Whether the entry at index holds word.
bool holds_word(const EntryStore& store, std::size_t index, std::string_view word);

// The index of the entry of reading, or -1.
long find_entry(const EntryStore& store, std::string_view reading);

// The entries' indexes in the order of the dictionary: descending
// Shift-JIS byte order of their readings, which is the order of the rows.
std::vector<std::size_t> dictionary_order(const EntryStore& store);
