/*
 * Turns a store of entries into the bytes of a dictionary, and checks such bytes. remove_pairs can
 * first take words out of the store. make_dictionary then measures every entry that has words,
 * drops entries from rows over the limit if asked to fit, and writes the kept and the dropped ones
 * to separate strings. Measuring and writing share write_entry, so the sizes used to choose are
 * those of the bytes written. rows_over_limit reads the totals of the result, and passes_the_judge
 * reads finished bytes back line by line.
 */
#include "dictionary_make.h"

#include <algorithm>
#include <cassert>

#include "dictionary_line.h"
#include "entry_line.h"
#include "index_format.h"
#include "row_tracker.h"

namespace {

// The bytes of a line of the entry but its words: ":" reading ";/" and
// the CR LF; each word adds itself and the "/" after it.
std::size_t line_frame(const StoredEntry& entry)
{
    // A reading of 4 bytes gives 1 + 4 + 2 + 2 = 9; words of 2 and 3 bytes then add 3 and 4, for a
    // line of 16.
    return 1 + entry.reading.size() + 2 + 2;
}

// Writes the entry's lines to out (or only counts them with out null):
// the words in order, a new line of the same reading when the next word
// would pass LONGEST_LINE. Returns the bytes; *lines gets the lines.
std::int64_t write_entry(const StoredEntry& entry, std::string* out, long* lines)
{
    std::size_t frame = line_frame(entry);
    std::int64_t bytes = 0;
    std::size_t line = 0;  // bytes of the open line, 0 for none
    *lines = 0;
    for (std::string_view word : entry.words) {
        assert(frame + word.size() + 1 <= LONGEST_LINE);  // the reading of the source saw to it
        if (line != 0 && line + word.size() + 1 > LONGEST_LINE) {
            if (out)
                out->append("/\r\n", 3);
            line = 0;
        }
        if (line == 0) {
            if (out) {
                out->push_back(':');
                out->append(entry.reading);
                out->append(";/", 2);
            }
            // The frame already counts the CR LF that is written only when the line closes, so
            // line is the full size the line would have if it ended after the current word.
            line = frame;
            bytes += static_cast<std::int64_t>(frame);
            *lines += 1;
        } else if (out) {
            out->push_back('/');
        }
        if (out)
            out->append(word);
        line += word.size() + 1;
        bytes += static_cast<std::int64_t>(word.size() + 1);
    }
    // The last line is still open here. An entry with no words opened none, so it writes nothing
    // and counts 0 bytes and 0 lines.
    if (out && line != 0)
        out->append("/\r\n", 3);
    return bytes;
}

}  // namespace

Removed remove_pairs(EntryStore& store, const EntryStore& removals)
{
    Removed removed;
    for (std::size_t gone_index = 0; gone_index < removals.entries.size(); ++gone_index) {
        const StoredEntry& gone = removals.entries[gone_index];
        long index = find_entry(store, gone.reading);
        if (index < 0)
            continue;
        StoredEntry& entry = store.entries[static_cast<std::size_t>(index)];
        std::size_t before = entry.words.size();
        std::erase_if(entry.words, [&](std::string_view word) {
            return holds_word(removals, gone_index, word);
        });
        removed.words += static_cast<long>(before - entry.words.size());
        // An entry emptied here stays in the store without words, and make_dictionary skips it.
        // Testing before keeps one that was already empty from being counted.
        if (before > 0 && entry.words.empty())
            removed.entries += 1;
    }
    return removed;
}

MadeDictionary make_dictionary(const EntryStore& store, bool fit)
{
    MadeDictionary made;
    std::vector<std::size_t> order = dictionary_order(store);
    std::erase_if(order, [&](std::size_t i) { return store.entries[i].words.empty(); });
    // Both vectors are indexed by an entry's place in the store, not in order, so sorting places
    // below does not disturb them.
    std::vector<std::int64_t> bytes(store.entries.size(), 0);
    std::vector<char> dropped(store.entries.size(), 0);
    for (std::size_t i : order) {
        long lines = 0;
        const StoredEntry& entry = store.entries[i];
        // Only measures, so that what to drop is known before any byte is written.
        bytes[i] = write_entry(entry, nullptr, &lines);
        made.rows[entry.row].bytes += bytes[i];
        made.rows[entry.row].entries += 1;
        made.rows[entry.row].words += static_cast<long>(entry.words.size());
    }
    if (!order.empty())
        made.last_row = store.entries[order.back()].row;

    if (fit) {
        // The entries of a row lie together in the order; each row over its
        // limit keeps them by priority while they fit.
        std::size_t first = 0;
        while (first < order.size()) {
            int row = store.entries[order[first]].row;
            std::size_t end = first;
            while (end < order.size() && store.entries[order[end]].row == row)
                ++end;
            if (row != made.last_row && made.rows[row].bytes > ROW_SIZE_LIMIT) {
                // A copy is sorted, so that order itself still gives the dictionary's order when
                // the entries are written.
                std::vector<std::size_t> by_priority(order.begin() + static_cast<long>(first),
                                                     order.begin() + static_cast<long>(end));
                std::sort(by_priority.begin(), by_priority.end(),
                          [&](std::size_t a, std::size_t b) { return store.entries[a].order < store.entries[b].order; });
                RowFill& fill = made.rows[row];
                std::int64_t room = ROW_SIZE_LIMIT;
                for (std::size_t i : by_priority) {
                    // An entry too large for the room left is dropped, but later ones may still
                    // fit: with room for 100 and sizes 60, 50 and 30, the 50 goes and the 30
                    // stays.
                    if (bytes[i] <= room) {
                        room -= bytes[i];
                        continue;
                    }
                    dropped[i] = 1;
                    fill.bytes -= bytes[i];
                    fill.entries -= 1;
                    fill.words -= static_cast<long>(store.entries[i].words.size());
                    fill.dropped_entries += 1;
                    fill.dropped_words += static_cast<long>(store.entries[i].words.size());
                }
            }
            first = end;
        }
    }

    std::int64_t total = 0;
    for (std::size_t i : order)
        total += dropped[i] ? 0 : bytes[i];
    made.bytes.reserve(static_cast<std::size_t>(total));
    for (std::size_t i : order) {
        long lines = 0;
        const StoredEntry& entry = store.entries[i];
        // Dropped entries are written in dictionary order too, not by priority. They skip the
        // totals below, which describe the kept dictionary alone.
        write_entry(entry, dropped[i] ? &made.dropped : &made.bytes, &lines);
        if (dropped[i])
            continue;
        made.entries += 1;
        made.words += static_cast<long>(entry.words.size());
        made.lines += lines;
        made.split_entries += lines > 1 ? 1 : 0;
    }
    for (const RowFill& fill : made.rows)
        made.rows_with_entries += fill.entries > 0 ? 1 : 0;
    return made;
}

std::vector<int> rows_over_limit(const MadeDictionary& made)
{
    std::vector<int> rows;
    for (int row = 0; row < ROW_COUNT; ++row) {
        // After make_dictionary with fit this finds no row, as the kept entries of each limited
        // row add up to at most ROW_SIZE_LIMIT. The last row may have any size.
        if (row != made.last_row && made.rows[row].bytes > ROW_SIZE_LIMIT)
            rows.push_back(row);
    }
    return rows;
}

bool passes_the_judge(const std::string& bytes, bool limited)
{
    RowTracker tracker;
    std::size_t at = 0;
    while (at < bytes.size()) {
        LineEnd end = find_line_end(bytes.data() + at, bytes.size() - at);
        if (end.kind != LineEnd::Kind::Line)
            return false;
        DictionaryLine judged = judge_dictionary_line(bytes.data() + at, end.length);
        if (judged.refused())
            return false;
        RowStep step = tracker.add_entry(judged.row, static_cast<std::int64_t>(at));
        // A row that goes back is refused either way, but one too large only with limited:
        // write_whole passes false for the dropped entries, whose rows are not fitted to the
        // limit.
        if (step.kind == RowStep::Kind::RowGoesBack || (limited && step.kind == RowStep::Kind::RowTooLarge))
            return false;
        // The length includes the line end, so this lands on the next line's first byte.
        at += end.length;
    }
    return true;
}
