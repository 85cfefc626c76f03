#include "entry_store.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t BLOCK_BYTES = std::size_t{1} << BLOCK_SHIFT;
constexpr std::size_t LARGEST_PIECE = 1024;  // a reading or a word fits a line of LONGEST_LINE
constexpr std::uint32_t WORDS_SCANNED = 16;  // the words of an entry of more go into word_sets
constexpr std::size_t FIRST_TABLE = 1 << 12;

// Bytes at p, of a fixed count, as a number.
std::uint64_t load_64(const char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

std::uint32_t load_32(const char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// A hash of bytes, seeded (with an entry's index for its words).
std::uint32_t hash_bytes(std::string_view bytes, std::uint64_t seed)
{
    const char* p = bytes.data();
    std::size_t size = bytes.size();
    std::uint64_t h = (seed + 1) * 0x9E3779B97F4A7C15ull ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        h = (h ^ load_64(p + i)) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    // The bytes left, read in loads of a fixed size that may overlap
    // those before (the size is in the hash already), never past the end.
    std::size_t left = size - i;
    if (left > 0) {
        std::uint64_t v;
        if (size >= 8)
            v = load_64(p + size - 8);
        else if (left >= 4)
            v = load_32(p) | std::uint64_t{load_32(p + size - 4)} << 32;
        else
            v = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[left / 2]) << 8 |
                static_cast<unsigned char>(p[left - 1]) << 16;
        h = (h ^ v) * 0xC4CEB9FE1A85EC53ull;
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}

// The slot of the table (not empty) that holds the item of hash for which
// same(item) is true, or the free slot where it goes.
template <typename Same>
std::size_t find_slot(const SlotTable& table, std::uint32_t hash, Same same)
{
    std::size_t mask = table.size - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        std::uint64_t slot = table.slots[i];
        if (slot == 0 || ((slot >> 32) == hash && same(static_cast<std::uint32_t>(slot) - 1)))
            return i;
    }
}

// Puts item (of hash) into the table at slot (the free slot find_slot
// gave, unless the table is empty), growing the table first to stay at
// most half full.
void put_item(SlotTable& table, std::size_t slot, std::uint32_t hash, std::uint32_t item)
{
    if ((table.count + 1) * 2 > table.size) {
        std::size_t size = table.size == 0 ? FIRST_TABLE : table.size * 2;
        std::uint64_t* grown = static_cast<std::uint64_t*>(map_bytes(size * sizeof(std::uint64_t), true));
        std::size_t mask = size - 1;
        for (std::size_t k = 0; k < table.size; ++k) {
            std::uint64_t kept = table.slots[k];
            if (kept == 0)
                continue;
            std::size_t i = (kept >> 32) & mask;
            while (grown[i] != 0)
                i = (i + 1) & mask;
            grown[i] = kept;
        }
        unmap_bytes(table.slots, table.size * sizeof(std::uint64_t));
        table.slots = grown;
        table.size = size;
        for (slot = hash & mask; grown[slot] != 0; slot = (slot + 1) & mask) {
        }
    }
    assert(table.slots[slot] == 0);
    table.slots[slot] = std::uint64_t{hash} << 32 | (item + 1);
    table.count += 1;
}

// A copy of bytes in the store's blocks.
ByteRef keep(EntryStore& store, std::string_view bytes)
{
    assert(bytes.size() <= LARGEST_PIECE);
    if (store.blocks.empty() || BLOCK_BYTES - store.block_used < bytes.size()) {
        if (store.blocks.size() == std::size_t{1} << (32 - BLOCK_SHIFT))
            memory_ran_out();  // 4 GiB of words: more than a reference names
        // Never freed: the run ends soon after the store is written out.
        store.blocks.push_back(static_cast<char*>(map_bytes(BLOCK_BYTES, true)));
        store.block_used = 0;
    }
    std::size_t block = store.blocks.size() - 1;
    if (!bytes.empty())
        std::memcpy(store.blocks[block] + store.block_used, bytes.data(), bytes.size());
    ByteRef ref = static_cast<ByteRef>(block << BLOCK_SHIFT | store.block_used);
    store.block_used += bytes.size();
    return ref;
}

// Whether the entry at index holds word, looked for in its list.
bool listed(const EntryStore& store, const StoredEntry& entry, std::string_view word)
{
    for (std::uint32_t at = entry.first_word; at != NO_WORD; at = store.words[at].next) {
        const StoredWord& held = store.words[at];
        if (held.size == word.size() && word_of(store, held) == word)
            return true;
    }
    return false;
}

// The slot of word of the entry at index in word_sets.
std::size_t set_slot(const EntryStore& store, std::size_t index, std::string_view word, std::uint32_t hash)
{
    return find_slot(store.word_sets, hash, [&](std::uint32_t item) {
        const StoredWord& held = store.words[item];
        return held.entry == index && held.size == word.size() && word_of(store, held) == word;
    });
}

// Puts the word at word_index, of the entry at index, into word_sets.
void set_word(EntryStore& store, std::size_t index, std::uint32_t word_index)
{
    std::string_view word = word_of(store, store.words[word_index]);
    std::uint32_t hash = hash_bytes(word, index);
    std::size_t slot = store.word_sets.size == 0 ? 0 : set_slot(store, index, word, hash);
    put_item(store.word_sets, slot, hash, word_index);
}

// The slot of reading in by_reading (not empty): its entry's, or the free one where it goes.
std::size_t reading_slot(const EntryStore& store, std::string_view reading, std::uint32_t hash)
{
    return find_slot(store.by_reading, hash, [&](std::uint32_t item) {
        const StoredEntry& entry = store.entries[item];
        return entry.reading_size == reading.size() && reading_of(store, entry) == reading;
    });
}

}  // namespace

std::uint32_t reading_hash(std::string_view reading)
{
    return hash_bytes(reading, 0);
}

void prefetch_reading(const EntryStore& store, std::uint32_t hash)
{
    if (store.by_reading.size != 0)
        __builtin_prefetch(&store.by_reading.slots[hash & (store.by_reading.size - 1)], 1);
}

std::size_t entry_of(EntryStore& store, std::string_view reading, int row, bool* created)
{
    return entry_of_hash(store, reading, reading_hash(reading), row, created);
}

std::size_t entry_of_hash(EntryStore& store, std::string_view reading, std::uint32_t hash, int row, bool* created)
{
    assert(reading.size() <= LARGEST_PIECE && hash == reading_hash(reading));
    std::size_t slot = 0;
    if (store.by_reading.size != 0) {
        slot = reading_slot(store, reading, hash);
        if (store.by_reading.slots[slot] != 0) {
            *created = false;
            return static_cast<std::uint32_t>(store.by_reading.slots[slot]) - 1;
        }
    }
    ByteRef reading_at = keep(store, reading);
    std::size_t index = push_new_item(store.entries);
    StoredEntry& entry = store.entries.items[index];
    entry.reading_at = reading_at;
    entry.reading_size = static_cast<std::uint16_t>(reading.size());
    entry.row = static_cast<std::int16_t>(row);
    entry.first_word = NO_WORD;
    entry.last_word = NO_WORD;
    entry.word_count = 0;
    put_item(store.by_reading, slot, hash, static_cast<std::uint32_t>(index));
    *created = true;
    return index;
}

bool holds_word(const EntryStore& store, std::size_t index, std::string_view word)
{
    const StoredEntry& entry = store.entries[index];
    if (entry.word_count <= WORDS_SCANNED)
        return listed(store, entry, word);
    return store.word_sets.slots[set_slot(store, index, word, hash_bytes(word, index))] != 0;
}

bool add_word(EntryStore& store, std::size_t index, std::string_view word)
{
    // An entry of many words finds the word's place in word_sets once:
    // where it is, or where it goes.
    bool in_set = store.entries[index].word_count > WORDS_SCANNED;
    std::uint32_t hash = 0;
    std::size_t slot = 0;
    if (in_set) {
        hash = hash_bytes(word, index);
        slot = set_slot(store, index, word, hash);
        if (store.word_sets.slots[slot] != 0)
            return false;
    } else if (listed(store, store.entries[index], word)) {
        return false;
    }
    ByteRef word_at = keep(store, word);
    std::uint32_t word_index = static_cast<std::uint32_t>(push_new_item(store.words));
    StoredWord& stored = store.words.items[word_index];
    stored.at = word_at;
    stored.size = static_cast<std::uint32_t>(word.size());
    stored.next = NO_WORD;
    stored.entry = static_cast<std::uint32_t>(index);
    StoredEntry& entry = store.entries[index];
    if (entry.last_word == NO_WORD)
        entry.first_word = word_index;
    else
        store.words[entry.last_word].next = word_index;
    entry.last_word = word_index;
    entry.word_count += 1;
    if (entry.word_count == WORDS_SCANNED + 1) {
        for (std::uint32_t at = entry.first_word; at != NO_WORD; at = store.words[at].next)
            set_word(store, index, at);
    } else if (in_set) {
        put_item(store.word_sets, slot, hash, word_index);
    }
    return true;
}

void end_source(EntryStore& store)
{
    store.source_ends.push_back(static_cast<std::uint32_t>(store.entries.count));
}

long find_entry(const EntryStore& store, std::string_view reading)
{
    if (store.by_reading.size == 0)
        return -1;
    std::uint64_t slot = store.by_reading.slots[reading_slot(store, reading, hash_bytes(reading, 0))];
    return slot == 0 ? -1 : static_cast<long>(static_cast<std::uint32_t>(slot) - 1);
}

void drop_lookup_tables(EntryStore& store)
{
    for (SlotTable* table : {&store.by_reading, &store.word_sets}) {
        unmap_bytes(table->slots, table->size * sizeof(std::uint64_t));
        *table = SlotTable{};
    }
}

void free_entry_store(EntryStore& store)
{
    drop_lookup_tables(store);
    for (char* block : store.blocks)
        unmap_bytes(block, BLOCK_BYTES);
    unmap_bytes(store.entries.items, store.entries.capacity * sizeof(StoredEntry));
    unmap_bytes(store.words.items, store.words.capacity * sizeof(StoredWord));
    store = EntryStore{};
}

namespace {

// An entry in a sort of the dictionary's order: eight bytes of its reading
// from the place the sort has come to, as a big-endian number (the first
// byte the highest; zeros past the reading's end, which sort a reading
// before the longer ones it starts, as it holds no NUL), and its index.
struct OrderKey {
    std::uint64_t key;
    std::uint32_t index;
};

// The eight bytes of reading from offset, as OrderKey holds them.
std::uint64_t reading_key(std::string_view reading, std::size_t offset)
{
    std::uint64_t key = 0;
    if (offset < reading.size())
        std::memcpy(&key, reading.data() + offset, std::min<std::size_t>(8, reading.size() - offset));
    if constexpr (std::endian::native == std::endian::little)
        key = __builtin_bswap64(key);
    return key;
}

// Whether a comes before b in the dictionary, of entries whose readings
// share their bytes before offset, the bytes from which the keys are made.
// Keys alike go on past their eight bytes (the store holds each reading
// once), where the readings themselves are compared.
bool comes_before(const EntryStore& store, const OrderKey& a, const OrderKey& b, std::size_t offset)
{
    if (a.key != b.key)
        return a.key > b.key;
    std::string_view first = reading_of(store, store.entries[a.index]);
    std::string_view second = reading_of(store, store.entries[b.index]);
    assert(first.size() >= offset + 8 && second.size() >= offset + 8);
    // std::string_view compares as unsigned bytes (char_traits<char>::compare is memcmp).
    return first.substr(offset + 8) > second.substr(offset + 8);
}

// Sorts the count indexes at order, of entries whose readings share their
// first offset bytes, by the rest of their readings, descending, with keys
// and room (as long each) to work in, and runs to keep where runs end.
// A merge of the runs the indexes come in: the readings of a source often
// come sorted (either way), so most of the work is finding those runs.
void sort_by_reading(const EntryStore& store, std::uint32_t* order, std::size_t count, std::size_t offset,
                     OrderKey* keys, OrderKey* room, std::vector<std::uint32_t>& runs)
{
    // The entries are far apart in memory: each is fetched ahead, then its
    // reading, so that the loads of several wait at once.
    constexpr std::size_t ENTRY_AHEAD = 16, READING_AHEAD = 8;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + ENTRY_AHEAD < count)
            __builtin_prefetch(&store.entries.items[order[i + ENTRY_AHEAD]]);
        if (i + READING_AHEAD < count)
            __builtin_prefetch(reading_of(store, store.entries.items[order[i + READING_AHEAD]]).data() + offset);
        keys[i] = {reading_key(reading_of(store, store.entries[order[i]]), offset), order[i]};
    }
    // The runs, each in the order of the dictionary (a run the other way
    // turned round): runs holds where each ends.
    runs.clear();
    for (std::size_t first = 0; first < count;) {
        std::size_t end = first + 1;
        if (end < count && !comes_before(store, keys[first], keys[end], offset)) {
            while (end < count && comes_before(store, keys[end], keys[end - 1], offset))
                ++end;
            std::reverse(keys + first, keys + end);
        } else {
            while (end < count && comes_before(store, keys[end - 1], keys[end], offset))
                ++end;
        }
        runs.push_back(static_cast<std::uint32_t>(end));
        first = end;
    }
    // Neighbouring runs merged into room, and back, until one is left.
    while (runs.size() > 1) {
        std::size_t merged = 0;
        std::size_t first = 0;
        for (std::size_t r = 0; r < runs.size(); r += 2) {
            std::size_t middle = runs[r];
            std::size_t end = r + 1 < runs.size() ? runs[r + 1] : middle;
            std::size_t a = first, b = middle, to = first;
            while (a < middle && b < end)
                room[to++] = comes_before(store, keys[b], keys[a], offset) ? keys[b++] : keys[a++];
            while (a < middle)
                room[to++] = keys[a++];
            while (b < end)
                room[to++] = keys[b++];
            runs[merged++] = static_cast<std::uint32_t>(end);
            first = end;
        }
        runs.resize(merged);
        std::swap(keys, room);
    }
    for (std::size_t i = 0; i < count; ++i)
        order[i] = keys[i].index;
}

// The first two bytes of reading as a number, the first the higher (zero
// for bytes past its end).
std::uint32_t reading_head(std::string_view reading)
{
    std::uint32_t head = reading.empty() ? 0 : std::uint32_t{static_cast<unsigned char>(reading[0])} << 8;
    if (reading.size() >= 2)
        head |= static_cast<unsigned char>(reading[1]);
    return head;
}

}  // namespace

std::vector<std::uint32_t> dictionary_order(const EntryStore& store)
{
    std::size_t count = store.entries.count;
    std::vector<std::uint32_t> order(count);
    std::vector<std::uint32_t> runs;
    // Few entries are sorted whole; more are first put, by their first two
    // bytes, each into its place among the groups of those bytes, which are
    // then sorted in turn by the rest in a room no larger than the largest
    // group, small enough to stay in the cache, instead of all at once.
    constexpr std::size_t FEW_ENTRIES = 4096;
    if (count < FEW_ENTRIES) {
        for (std::size_t i = 0; i < count; ++i)
            order[i] = static_cast<std::uint32_t>(i);
        std::vector<OrderKey> keys(count), room(count);
        sort_by_reading(store, order.data(), count, 0, keys.data(), room.data(), runs);
        return order;
    }
    constexpr std::size_t HEADS = std::size_t{1} << 16;
    std::vector<std::uint32_t> ends(HEADS);  // the counts of each head, then where its group ends
    // The heads kept, so that the readings are read once for them.
    std::vector<std::uint16_t> heads(count);
    for (std::size_t i = 0; i < count; ++i) {
        heads[i] = static_cast<std::uint16_t>(reading_head(reading_of(store, store.entries[i])));
        ends[heads[i]] += 1;
    }
    std::uint32_t largest = 0;
    std::uint32_t sum = 0;
    for (std::size_t head = HEADS; head-- > 0;) {
        std::uint32_t here = ends[head];
        largest = std::max(largest, here);
        ends[head] = sum;
        sum += here;
    }
    for (std::size_t i = 0; i < count; ++i)
        order[ends[heads[i]]++] = static_cast<std::uint32_t>(i);
    heads = std::vector<std::uint16_t>();
    std::vector<OrderKey> keys(largest), room(largest);
    std::uint32_t first = 0;
    for (std::size_t head = HEADS; head-- > 0;) {
        std::uint32_t end = ends[head];
        if (end - first > 1)
            sort_by_reading(store, order.data() + first, end - first, 2, keys.data(), room.data(), runs);
        first = end;
    }
    return order;
}
