// The dictionary made from the store: the removals taken out, the entries
// in the order of the rows, each entry on as many lines of its reading as
// its words need, and the rows over their limit made to fit, if asked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "entry_store.h"
#include "kana_rows.h"
#include "row_tracker.h"

struct RowFill {
    long entries = 0;
    long words = 0;
    std::int64_t bytes = 0;      // of its lines, CR LF included
    long dropped_entries = 0;    // left out to fit the row
    long dropped_words = 0;
};

struct MadeDictionary {
    std::string bytes;            // the dictionary, Shift-JIS with CR LF
    std::string dropped;          // the entries left out to fit, in the same format
    RowFill rows[ROW_COUNT];      // what each row holds after the fit
    int last_row = -1;            // the row of the last entry, which has no limit; -1 with no entry
    long entries = 0;
    long words = 0;
    long lines = 0;
    long split_entries = 0;       // entries written on more than one line
    int rows_with_entries = 0;
};

struct Removed {
    long words = 0;
    long entries = 0;  // left without a word, and so dropped
};

// Takes the words of removals' entries out of store's entries.
Removed remove_pairs(EntryStore& store, const EntryStore& removals);

// The kinds of SKK readings. Okuri-ari: kana and then the Latin letter of
// the kana that follows it ("おくr"), with neither '>' nor '#'. Affix: a
// '>' before or after the stem. Okuri-nasi: neither, numeric ones ('#')
// among them, the readings a person types whole.
bool okuri_ari_reading(std::string_view reading);
bool affix_reading(std::string_view reading);
bool okuri_nasi_reading(std::string_view reading);

// Writes the store as a dictionary. With fit, each row but the last with
// entries keeps, of its entries by the rank of the ones a person most
// likely types, those that fit under ROW_SIZE_LIMIT, passing over any
// that does not; the others go to dropped. The rank: the first source
// (as marked by end_source) that gave the entry's reading first; within
// a source, okuri-nasi before okuri-ari and affix entries, shorter
// readings before longer (in characters, alike past four), more words
// for their bytes, more words, then the order of the source.
// The dictionary stays in the order of its readings either way.
MadeDictionary make_dictionary(const EntryStore& store, bool fit);

inline constexpr std::uint32_t MANY_BYTES = 0xFFFFFFFF;  // DictionaryPlan::bytes of an entry of that many or more

// What make_dictionary works out before it writes a byte: the entries
// with words in the order of the dictionary, the bytes of each entry's
// lines, and which of them go to dropped.
struct DictionaryPlan {
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> bytes;  // by entry index; MANY_BYTES: counted again where needed
    std::vector<char> dropped;        // by entry index
    std::int64_t kept_bytes = 0;
    std::int64_t dropped_bytes = 0;
};

// The plan of make_dictionary(store, fit); fills made's rows and last_row
// (its bytes, dropped and counts stay empty).
DictionaryPlan plan_dictionary(const EntryStore& store, bool fit, MadeDictionary& made);

// The kinds of SKK headers that the dictionary of plan keeps as they stand.
struct HeaderKinds {
    long okuri_ari = 0;  // okuri_ari_reading
    long affix = 0;      // affix_reading
    long numeric = 0;    // with '#'
};
HeaderKinds kept_header_kinds(const EntryStore& store, const DictionaryPlan& plan);

// Receives the lines of a dictionary as they are written, a piece of
// whole lines at a time.
struct LineSink {
    void (*take)(void* context, const char* bytes, std::size_t size);
    void* context;
};

// Writes the dictionary that plan (plan_dictionary of store, made) gives
// to kept and dropped, the bytes make_dictionary holds, and counts its
// entries, words and lines in made.
void write_dictionary(const EntryStore& store, const DictionaryPlan& plan, MadeDictionary& made, LineSink kept,
                      LineSink dropped);

// Writes the dictionary that plan (plan_dictionary of store, made) gives
// into made's bytes and dropped: what make_dictionary does after its plan.
void hold_dictionary(const EntryStore& store, const DictionaryPlan& plan, MadeDictionary& made);

// The rows other than the last with entries that hold more than
// ROW_SIZE_LIMIT bytes, in row order.
std::vector<int> rows_over_limit(const MadeDictionary& made);

// Holds written bytes to the shared rules, as dicrows reads them: every
// line ends in CR LF within LONGEST_LINE, passes the judge, and comes in
// row order; with limited, no row but the last holds more than
// ROW_SIZE_LIMIT bytes. True if the bytes pass.
bool passes_the_judge(const std::string& bytes, bool limited);

// passes_the_judge over bytes that come in pieces of whole lines: each
// piece is given to judge_piece in turn, and the bytes pass if none fails.
struct PieceJudge {
    bool limited = false;
    bool failed = false;
    std::int64_t at = 0;  // the bytes judged before
    RowTracker tracker;
};

// Judges the size bytes, the next piece of whole lines; false (and
// judge.failed) if they fail.
bool judge_piece(PieceJudge& judge, const char* bytes, std::size_t size);
