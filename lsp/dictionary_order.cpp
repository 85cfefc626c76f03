/*
 * Formats a dictionary by loading its entry lines into an entry store, writing the store out as
 * one block of bytes and cutting that block back into lines. One line that is no valid entry stops
 * the loading and makes the result false.
 */
#include "dictionary_order.h"

#include <string_view>

#include "dictionary_line.h"
#include "dictionary_make.h"
#include "entry_store.h"
#include "source_line.h"

bool order_dictionary(const std::vector<std::string>& lines, std::vector<std::string>& ordered)
{
    // zelkodic's own store and writer, so that the order, the joining and
    // the splitting are the ones it makes.
    EntryStore store;
    SourceLine cut;
    bool entries = true;
    for (const std::string& line : lines) {
        DictionaryLine judged = judge_dictionary_line(line.data(), line.size());
        // The size test keeps size() - 2 below from wrapping around.
        if (judged.refused() || line.size() < 2) {
            entries = false;
            break;
        }
        cut_source_line(SourceFormat::Zelko, line.data(), line.size() - 2, &cut);
        if (cut.kind != SourceLine::Kind::Entry) {
            entries = false;
            break;
        }
        bool created = false;
        std::size_t entry = entry_of(store, {line.data() + cut.reading.at, cut.reading.size}, judged.row, &created);
        for (const Piece& word : cut.words)
            add_word(store, entry, {line.data() + word.at, word.size});
    }
    if (entries) {
        MadeDictionary made = make_dictionary(store, false);
        std::vector<std::string> out;
        for (std::size_t at = 0; at < made.bytes.size();) {
            std::size_t end = made.bytes.find("\r\n", at);
            out.emplace_back(made.bytes, at, end + 2 - at);
            at = end + 2;
        }
        // Assigned only once all lines have passed, which keeps the caller's vector as it was on a
        // refusal.
        ordered = std::move(out);
    }
    // The loop leaves by break, not return, so the store is freed on a refusal too.
    free_entry_store(store);
    return entries;
}
