/*
 * Keeps each reading once, and each word once in its entry, as views of bytes that the store's own
 * blocks hold. Bytes enter through keep, and the entries, the map of readings and the word sets
 * all view those copies. A pair goes in with entry_of, whose index is then given to add_word,
 * which asks holds_word before it appends.
 */
#include "entry_store.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

constexpr std::size_t BLOCK_BYTES = 1 << 20;
constexpr std::size_t WORDS_SCANNED = 16;  // an entry of more words keeps a set of them

// A copy of bytes in the store's blocks.
std::string_view keep(EntryStore& store, std::string_view bytes)
{
    // What is left of the old block stays unused when the bytes do not fit. A string longer than
    // BLOCK_BYTES gets a block of its own size; a 12-byte word with 10 bytes left starts a block
    // of 1048576.
    if (bytes.size() > store.block_left) {
        std::size_t size = bytes.size() > BLOCK_BYTES ? bytes.size() : BLOCK_BYTES;
        store.blocks.push_back(std::make_unique<char[]>(size));
        store.block_at = store.blocks.back().get();
        store.block_left = size;
    }
    // An empty view may have a null pointer, which memcpy must not be given even for 0 bytes.
    if (!bytes.empty())
        std::memcpy(store.block_at, bytes.data(), bytes.size());
    std::string_view kept(store.block_at, bytes.size());
    store.block_at += bytes.size();
    store.block_left -= bytes.size();
    return kept;
}

}  // namespace

std::size_t entry_of(EntryStore& store, std::string_view reading, int row, bool* created)
{
    auto found = store.by_reading.find(reading);
    if (found != store.by_reading.end()) {
        *created = false;
        return found->second;
    }
    StoredEntry entry;
    entry.reading = keep(store, reading);
    entry.row = row;
    entry.order = store.next_order++;
    store.entries.push_back(std::move(entry));
    std::size_t index = store.entries.size() - 1;
    // The key has to be the kept view: the caller's reading may point into a buffer that does not
    // last.
    store.by_reading.emplace(store.entries[index].reading, index);
    *created = true;
    return index;
}

bool holds_word(const EntryStore& store, std::size_t index, std::string_view word)
{
    const StoredEntry& entry = store.entries[index];
    if (entry.words.size() <= WORDS_SCANNED)
        return std::find(entry.words.begin(), entry.words.end(), word) != entry.words.end();
    // add_word makes the set with the 17th word, so an entry past the scan limit has one.
    auto set = store.word_sets.find(index);
    assert(set != store.word_sets.end());
    return set->second.count(word) > 0;
}

bool add_word(EntryStore& store, std::size_t index, std::string_view word)
{
    if (holds_word(store, index, word))
        return false;
    StoredEntry& entry = store.entries[index];
    entry.words.push_back(keep(store, word));
    // The 17th word puts all 17 into a new set; later words join it one at a time. Up to 16, a
    // plain scan serves.
    if (entry.words.size() == WORDS_SCANNED + 1) {
        auto& set = store.word_sets[index];
        set.insert(entry.words.begin(), entry.words.end());
    } else if (entry.words.size() > WORDS_SCANNED + 1) {
        store.word_sets[index].insert(entry.words.back());
    }
    return true;
}

long find_entry(const EntryStore& store, std::string_view reading)
{
    auto found = store.by_reading.find(reading);
    return found == store.by_reading.end() ? -1 : static_cast<long>(found->second);
}

std::vector<std::size_t> dictionary_order(const EntryStore& store)
{
    std::vector<std::size_t> order(store.entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // std::string_view compares as unsigned bytes (char_traits<char>::compare is memcmp).
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Readings are unique, so no two compare equal and the unstable sort still gives one fixed
        // order.
        return store.entries[a].reading > store.entries[b].reading;
    });
    return order;
}
