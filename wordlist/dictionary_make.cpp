#include "dictionary_make.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "dictionary_line.h"
#include "entry_line.h"
#include "index_format.h"

namespace {

// The bytes of a line of the entry but its words: ":" reading ";/" and
// the CR LF; each word adds itself and the "/" after it.
std::size_t line_frame(const StoredEntry& entry)
{
    return 1 + entry.reading_size + 2 + 2;
}

// Whether a word of word bytes starts a new line of its entry, after the
// open line of line bytes (0 for none): when with its "/" it would pass
// LONGEST_LINE.
bool breaks_line(std::size_t line, std::size_t word)
{
    return line != 0 && line + word + 1 > LONGEST_LINE;
}

// Copies the size bytes at from to to, in loads of a fixed size, which,
// unlike a call of memcpy for each of the short readings and words, waits
// for no choice of the way to copy them: those of 8 bytes and more 8 at a
// time, the last 8 over the end of those before; the shorter, in two
// loads that overlap. Never reads or writes past the size bytes.
void copy_short(char* to, const char* from, std::size_t size)
{
    if (size >= 8) {
        for (std::size_t i = 0; i + 8 < size; i += 8)
            std::memcpy(to + i, from + i, 8);
        std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size > 0) {
        to[0] = from[0];
        to[size / 2] = from[size / 2];
        to[size - 1] = from[size - 1];
    }
}

// Writes the entry's lines at out: the words in order, a new line of the
// same reading when the next word would pass LONGEST_LINE. Returns the
// bytes; *lines gets the lines.
std::int64_t write_entry(const EntryStore& store, const StoredEntry& entry, char* out, long* lines)
{
    std::size_t frame = line_frame(entry);
    std::string_view reading = reading_of(store, entry);
    char* at = out;
    std::size_t line = 0;  // bytes of the open line, 0 for none
    *lines = 0;
    for (std::uint32_t w = entry.first_word; w != NO_WORD; w = store.words[w].next) {
        std::string_view word = word_of(store, store.words[w]);
        assert(frame + word.size() + 1 <= LONGEST_LINE);  // the reading of the source saw to it
        if (breaks_line(line, word.size())) {
            std::memcpy(at, "/\r\n", 3);
            at += 3;
            line = 0;
        }
        if (line == 0) {
            *at++ = ':';
            copy_short(at, reading.data(), reading.size());
            at += reading.size();
            *at++ = ';';
            *at++ = '/';
            line = frame;
            *lines += 1;
        } else {
            *at++ = '/';
        }
        copy_short(at, word.data(), word.size());
        at += word.size();
        line += word.size() + 1;
    }
    if (line != 0) {
        std::memcpy(at, "/\r\n", 3);
        at += 3;
    }
    return at - out;
}

// The bytes write_entry writes of the entry.
std::int64_t counted_bytes(const EntryStore& store, const StoredEntry& entry)
{
    std::size_t frame = line_frame(entry);
    std::int64_t bytes = 0;
    std::size_t line = 0;  // as in write_entry
    for (std::uint32_t w = entry.first_word; w != NO_WORD; w = store.words[w].next) {
        std::size_t word = store.words[w].size;
        if (breaks_line(line, word))
            line = 0;
        if (line == 0) {
            line = frame;
            bytes += static_cast<std::int64_t>(frame);
        }
        line += word + 1;
        bytes += static_cast<std::int64_t>(word + 1);
    }
    return bytes;
}

// Has the processor fetch, ahead of the entry at order[k], what the
// entries a few places on will need, in the steps of the chain from one
// to the next (the entry and its place in the plan, then its reading and
// first word, then that word's bytes): the entries come in the order of
// the dictionary, not in the order in which they are held, and would each
// wait for memory.
void fetch_ahead(const EntryStore& store, const DictionaryPlan& plan, std::size_t k)
{
    constexpr std::size_t FAR = 16, NEAR = 8, NEAREST = 4;
    const std::vector<std::uint32_t>& order = plan.order;
    if (k + FAR < order.size()) {
        std::uint32_t i = order[k + FAR];
        __builtin_prefetch(&store.entries.items[i]);
        __builtin_prefetch(&plan.bytes[i]);
        __builtin_prefetch(&plan.dropped[i]);
    }
    if (k + NEAR < order.size()) {
        const StoredEntry& entry = store.entries.items[order[k + NEAR]];
        __builtin_prefetch(reading_of(store, entry).data());
        if (entry.first_word != NO_WORD)
            __builtin_prefetch(&store.words.items[entry.first_word]);
    }
    if (k + NEAREST < order.size()) {
        const StoredEntry& entry = store.entries.items[order[k + NEAREST]];
        if (entry.first_word != NO_WORD)
            __builtin_prefetch(word_of(store, store.words.items[entry.first_word]).data());
    }
}

}  // namespace

Removed remove_pairs(EntryStore& store, const EntryStore& removals)
{
    Removed removed;
    for (std::size_t gone_index = 0; gone_index < removals.entries.count; ++gone_index) {
        long index = find_entry(store, reading_of(removals, removals.entries[gone_index]));
        if (index < 0)
            continue;
        std::size_t entry = static_cast<std::size_t>(index);
        std::uint32_t before = store.entries[entry].word_count;
        removed.words += static_cast<long>(take_out_words(store, entry, [&](std::string_view word) {
            return !holds_word(removals, gone_index, word);
        }));
        if (before > 0 && store.entries[entry].word_count == 0)
            removed.entries += 1;
    }
    return removed;
}

namespace {

// The bytes of the entry at index, of the plan of store, as write_entry writes them.
std::int64_t entry_bytes(const EntryStore& store, const DictionaryPlan& plan, std::uint32_t index)
{
    std::uint32_t bytes = plan.bytes[index];
    return bytes != MANY_BYTES ? bytes : counted_bytes(store, store.entries[index]);
}

// Fills plan.bytes for the entries with words of store, and the entries,
// words and bytes of made's rows.
void count_bytes(const EntryStore& store, DictionaryPlan& plan, MadeDictionary& made)
{
    std::vector<std::uint32_t>& bytes = plan.bytes;
    bytes.assign(store.entries.count, 0);
    // Each word with the '/' after it, summed in one pass over the words in
    // the order in which they are held, without the wait for each link
    // from one word of an entry to the next. No sum passes the bytes held
    // and the words together; a store near the 4 GiB its references name
    // is counted entry by entry instead. An entry whose words pass a line
    // is counted line by line, as write_entry writes it.
    std::uint64_t most = std::uint64_t{store.blocks.size()} * (std::uint64_t{1} << BLOCK_SHIFT) + store.words.count;
    bool summed = most < MANY_BYTES - (std::uint64_t{1} << 16);
    if (summed) {
        for (std::size_t w = 0; w < store.words.count; ++w) {
            const StoredWord& word = store.words.items[w];
            if (word.entry != NO_ENTRY)
                bytes[word.entry] += word.size + 1;
        }
    }
    for (std::size_t i = 0; i < store.entries.count; ++i) {
        const StoredEntry& entry = store.entries.items[i];
        if (entry.word_count == 0)
            continue;
        RowFill& fill = made.rows[entry.row];
        fill.entries += 1;
        fill.words += static_cast<long>(entry.word_count);
        std::size_t frame = line_frame(entry);
        if (summed && frame + bytes[i] <= LONGEST_LINE) {
            bytes[i] += static_cast<std::uint32_t>(frame);  // one line
            assert(bytes[i] == counted_bytes(store, entry));
            fill.bytes += bytes[i];
            continue;
        }
        std::int64_t counted = counted_bytes(store, entry);
        bytes[i] = counted < MANY_BYTES ? static_cast<std::uint32_t>(counted) : MANY_BYTES;
        fill.bytes += counted;
    }
}

// The bytes of the Shift-JIS character whose first byte is byte.
std::size_t character_bytes(char byte)
{
    unsigned char b = static_cast<unsigned char>(byte);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) ? 2 : 1;
}

// The characters of a Shift-JIS reading, at most CAPPED_CHARACTERS.
constexpr int CAPPED_CHARACTERS = 4;
int capped_characters(std::string_view reading)
{
    int characters = 0;
    for (std::size_t at = 0; at < reading.size() && characters < CAPPED_CHARACTERS; ++characters)
        at += character_bytes(reading[at]);
    return characters;
}

// The rank by which the fit keeps the entries of a row over its limit,
// the first that differs deciding: the source the entry came first from;
// okuri-nasi before the others; fewer characters before more, up to
// CAPPED_CHARACTERS, past which readings are alike (a longer reading is
// not rarer for it); more words for its bytes; more words; and last the
// order in which it came. Measured on the pairs of small, common word
// lists against a large one, words for their bytes keep more of the
// common pairs than words alone.
//
// The entries of each source are put, by counting, into groups of the
// same row, kind and characters, in the order of the rank; only a group's
// own entries are sorted, by the fields after those.
constexpr int KINDS = 2;  // okuri-nasi, other
constexpr int GROUPS_OF_ROW = KINDS * (CAPPED_CHARACTERS + 1);
constexpr int GROUPS = ROW_COUNT * GROUPS_OF_ROW;

// An entry in a group, with what its sort needs.
struct Ranked {
    std::uint32_t index;
    std::uint32_t words;
    std::uint32_t bytes;
};

bool ranks_before(const Ranked& a, const Ranked& b)
{
    if (a.words == b.words) {  // the common case, one or a few words
        if (a.bytes != b.bytes)
            return a.bytes < b.bytes;
        return a.index < b.index;
    }
    std::uint64_t a_density = std::uint64_t{a.words} * b.bytes, b_density = std::uint64_t{b.words} * a.bytes;
    if (a_density != b_density)
        return a_density > b_density;
    return a.words > b.words;
}

// The group of the entry, of a row over its limit, within its source.
std::uint16_t rank_group(const EntryStore& store, const StoredEntry& entry)
{
    std::string_view reading = reading_of(store, entry);
    int other = okuri_nasi_reading(reading) ? 0 : 1;
    int group = entry.row * GROUPS_OF_ROW + other * (CAPPED_CHARACTERS + 1) + capped_characters(reading);
    return static_cast<std::uint16_t>(group);
}

// Makes each row over its limit fit: its entries taken by rank, each kept
// while it fits in the room left and passed over (to dropped) when not,
// so that smaller ones after it may still be kept.
void fit_rows(const EntryStore& store, DictionaryPlan& plan, MadeDictionary& made)
{
    static_assert(GROUPS < 0x10000);
    bool over[ROW_COUNT] = {};
    std::int64_t room[ROW_COUNT];
    for (int row = 0; row < ROW_COUNT; ++row) {
        over[row] = row != made.last_row && made.rows[row].bytes > ROW_SIZE_LIMIT;
        room[row] = ROW_SIZE_LIMIT;
    }
    constexpr std::uint16_t NOT_RANKED = 0xFFFF;
    std::vector<std::uint16_t> groups;
    std::vector<Ranked> ranked;
    std::vector<std::uint32_t> ends(GROUPS);
    std::size_t first = 0;
    for (std::size_t source = 0; first < store.entries.count; ++source) {
        std::size_t end = source < store.source_ends.size() ? store.source_ends[source] : store.entries.count;
        if (end <= first)
            continue;
        // The groups of the source's entries, counted; then the entries
        // put in their place.
        groups.assign(end - first, NOT_RANKED);
        std::fill(ends.begin(), ends.end(), 0);
        for (std::size_t i = first; i < end; ++i) {
            const StoredEntry& entry = store.entries[i];
            if (entry.word_count == 0 || !over[entry.row])
                continue;
            groups[i - first] = rank_group(store, entry);
            ends[groups[i - first]] += 1;
        }
        std::uint32_t sum = 0;
        for (std::uint32_t& at : ends) {
            std::uint32_t here = at;
            at = sum;
            sum += here;
        }
        ranked.resize(sum);
        for (std::size_t i = first; i < end; ++i) {
            std::uint16_t group = groups[i - first];
            if (group != NOT_RANKED)
                ranked[ends[group]++] = {static_cast<std::uint32_t>(i), store.entries[i].word_count, plan.bytes[i]};
        }
        std::uint32_t from = 0;
        for (int group = 0; group < GROUPS; ++group) {
            std::uint32_t to = ends[static_cast<std::size_t>(group)];
            std::int64_t& left = room[group / GROUPS_OF_ROW];
            // Their order matters only to a group of which some fit the
            // room left and some do not.
            std::int64_t total = 0, smallest = ROW_SIZE_LIMIT + 1;
            for (std::uint32_t k = from; k < to; ++k) {
                total += ranked[k].bytes;
                smallest = std::min<std::int64_t>(smallest, ranked[k].bytes);
            }
            if (total > left && smallest <= left)
                std::sort(ranked.begin() + from, ranked.begin() + to, ranks_before);
            for (std::uint32_t k = from; k < to; ++k) {
                // MANY_BYTES is more than any room.
                if (ranked[k].bytes <= left)
                    left -= ranked[k].bytes;
                else
                    plan.dropped[ranked[k].index] = 1;
            }
            from = to;
        }
        first = end;
    }
    // What each row left out, counted in the order of the entries.
    for (std::size_t i = 0; i < store.entries.count; ++i) {
        if (!plan.dropped[i])
            continue;
        const StoredEntry& entry = store.entries[i];
        RowFill& fill = made.rows[entry.row];
        long words = static_cast<long>(entry.word_count);
        std::int64_t bytes = entry_bytes(store, plan, static_cast<std::uint32_t>(i));
        plan.dropped_bytes += bytes;
        fill.bytes -= bytes;
        fill.entries -= 1;
        fill.words -= words;
        fill.dropped_entries += 1;
        fill.dropped_words += words;
    }
}

}  // namespace

bool okuri_ari_reading(std::string_view reading)
{
    if (reading.empty() || reading.back() < 'a' || reading.back() > 'z' || reading.find('>') != std::string_view::npos ||
        reading.find('#') != std::string_view::npos)
        return false;
    // The character before the letter of two bytes: the reading's last
    // character, and the one before it, found from its start.
    std::size_t last = 0, before = 0;
    for (std::size_t at = 0; at < reading.size(); at += character_bytes(reading[at])) {
        before = last;
        last = at;
    }
    return last == reading.size() - 1 && last >= 2 && before == last - 2 && character_bytes(reading[before]) == 2;
}

bool affix_reading(std::string_view reading)
{
    return reading.find('>') != std::string_view::npos;
}

bool okuri_nasi_reading(std::string_view reading)
{
    return !okuri_ari_reading(reading) && !affix_reading(reading);
}

DictionaryPlan plan_dictionary(const EntryStore& store, bool fit, MadeDictionary& made)
{
    DictionaryPlan plan;
    std::vector<std::uint32_t>& order = plan.order;
    order = dictionary_order(store);
    std::erase_if(order, [&](std::uint32_t i) { return store.entries[i].word_count == 0; });
    count_bytes(store, plan, made);
    std::vector<char>& dropped = plan.dropped;
    dropped.assign(store.entries.count, 0);
    if (!order.empty())
        made.last_row = store.entries[order.back()].row;

    if (fit)
        fit_rows(store, plan, made);
    // What the rows keep after the fit is what the dictionary holds.
    for (const RowFill& fill : made.rows)
        plan.kept_bytes += fill.bytes;
    return plan;
}

HeaderKinds kept_header_kinds(const EntryStore& store, const DictionaryPlan& plan)
{
    HeaderKinds kinds;
    for (std::size_t i = 0; i < store.entries.count; ++i) {
        const StoredEntry& entry = store.entries[i];
        std::string_view r = reading_of(store, entry);
        if (entry.word_count == 0 || plan.dropped[i])
            continue;
        if (okuri_ari_reading(r))
            kinds.okuri_ari += 1;
        if (affix_reading(r))
            kinds.affix += 1;
        if (r.find('#') != std::string_view::npos)
            kinds.numeric += 1;
    }
    return kinds;
}

namespace {

// Counts the entry, written to the dictionary kept, in made.
void count_kept(MadeDictionary& made, const StoredEntry& entry, long lines)
{
    made.entries += 1;
    made.words += static_cast<long>(entry.word_count);
    made.lines += lines;
    made.split_entries += lines > 1 ? 1 : 0;
}

// Lines on their way to a sink, given to it a piece at a time.
struct PieceBuffer {
    LineSink sink;
    std::vector<char> room;
    std::size_t used = 0;
};

// Gives what buffer holds to its sink.
void flush_piece(PieceBuffer& buffer)
{
    if (buffer.used > 0)
        buffer.sink.take(buffer.sink.context, buffer.room.data(), buffer.used);
    buffer.used = 0;
}

// Room for bytes more in buffer: flushed first if they do not fit after
// what it holds, and grown if they do not fit at all.
char* piece_room(PieceBuffer& buffer, std::size_t bytes)
{
    if (buffer.room.size() - buffer.used < bytes)
        flush_piece(buffer);
    if (buffer.room.size() < bytes)
        buffer.room.resize(bytes);
    return buffer.room.data() + buffer.used;
}

}  // namespace

void write_dictionary(const EntryStore& store, const DictionaryPlan& plan, MadeDictionary& made, LineSink kept,
                      LineSink dropped)
{
    // Pieces small enough to stay in the cache until the sink takes them.
    constexpr std::size_t PIECE_BYTES = std::size_t{1} << 17;
    PieceBuffer buffers[2] = {{kept, std::vector<char>(PIECE_BYTES), 0}, {dropped, std::vector<char>(PIECE_BYTES), 0}};
    for (std::size_t k = 0; k < plan.order.size(); ++k) {
        fetch_ahead(store, plan, k);
        std::uint32_t i = plan.order[k];
        long lines = 0;
        const StoredEntry& entry = store.entries[i];
        PieceBuffer& buffer = buffers[plan.dropped[i] ? 1 : 0];
        std::size_t bytes = static_cast<std::size_t>(entry_bytes(store, plan, i));
        char* at = piece_room(buffer, bytes);
        [[maybe_unused]] std::int64_t written = write_entry(store, entry, at, &lines);
        assert(static_cast<std::size_t>(written) == bytes);
        buffer.used += bytes;
        if (!plan.dropped[i])
            count_kept(made, entry, lines);
    }
    flush_piece(buffers[0]);
    flush_piece(buffers[1]);
    for (const RowFill& fill : made.rows)
        made.rows_with_entries += fill.entries > 0 ? 1 : 0;
}

namespace {

// A sink that appends the lines to the string context.
void append_to(void* context, const char* bytes, std::size_t size)
{
    static_cast<std::string*>(context)->append(bytes, size);
}

}  // namespace

void hold_dictionary(const EntryStore& store, const DictionaryPlan& plan, MadeDictionary& made)
{
    made.bytes.reserve(static_cast<std::size_t>(plan.kept_bytes));
    made.dropped.reserve(static_cast<std::size_t>(plan.dropped_bytes));
    write_dictionary(store, plan, made, LineSink{append_to, &made.bytes}, LineSink{append_to, &made.dropped});
}

MadeDictionary make_dictionary(const EntryStore& store, bool fit)
{
    MadeDictionary made;
    hold_dictionary(store, plan_dictionary(store, fit, made), made);
    return made;
}

std::vector<int> rows_over_limit(const MadeDictionary& made)
{
    std::vector<int> rows;
    for (int row = 0; row < ROW_COUNT; ++row) {
        if (row != made.last_row && made.rows[row].bytes > ROW_SIZE_LIMIT)
            rows.push_back(row);
    }
    return rows;
}

bool passes_the_judge(const std::string& bytes, bool limited)
{
    PieceJudge judge;
    judge.limited = limited;
    return judge_piece(judge, bytes.data(), bytes.size());
}

bool judge_piece(PieceJudge& judge, const char* bytes, std::size_t size)
{
    std::size_t at = 0;
    while (!judge.failed && at < size) {
        LineEnd end = find_line_end(bytes + at, size - at);
        if (end.kind != LineEnd::Kind::Line) {
            judge.failed = true;
            break;
        }
        DictionaryLine judged = judge_dictionary_line(bytes + at, end.length);
        if (judged.refused()) {
            judge.failed = true;
            break;
        }
        RowStep step = judge.tracker.add_entry(judged.row, judge.at + static_cast<std::int64_t>(at));
        if (step.kind == RowStep::Kind::RowGoesBack || (judge.limited && step.kind == RowStep::Kind::RowTooLarge))
            judge.failed = true;
        at += end.length;
    }
    judge.at += static_cast<std::int64_t>(size);
    return !judge.failed;
}
