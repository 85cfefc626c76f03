// fuzz input layout: 1
// An index and a dictionary together, as a consumer opens them. The first
// byte of the input chooses the pair:
//
// - mostly (first byte % 4 != 3) the rest is a dictionary, and the index
//   is built from it as dicrows builds it (a dictionary that dicrows
//   refuses is cut before the line it stops at). idxdump's check of the
//   pair must pass, the library must open it, and every lookup (each row's
//   head as a prefix, headers of the dictionary's own lines exact and as
//   prefixes, and a few mutated readings) must find exactly what a plain
//   scan of the dictionary's lines finds, word for word. Any difference
//   is a finding.
// - otherwise the next 560 bytes are the index and the rest the
//   dictionary: idxdump's check and the library must end in an answer or a
//   message; the library opens the pair only when idxdump's check passes,
//   and then the lookups of every row's head find the lines of that row
//   within its range, as many in all as the check counted.
//
// The library is called through its C interface (zelko/zelko.h), behind a
// few adapters at the top.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "built_index.h"
#include "dictionary_against_index.h"
#include "line_scan.h"
#include "memory_file.h"
#include "zelko/zelko.h"

// ---- The library, behind the few calls this target makes of it ----------

namespace {

struct Bytes {
    const char* bytes = nullptr;
    std::size_t size = 0;
};

zelko_dictionary* opened = nullptr;
zelko_lookup* lookup = nullptr;

// A failed call names its status and says why.
void expect_failure(zelko_status status, const zelko_error& error)
{
    assert(status != ZELKO_OK && error.status == status && std::strlen(error.message) > 0);
    (void)status;
    (void)error;
}

// Opens the pair, with a lookup in it; false if the library refuses it.
bool open_pair(const char* index_path, const char* dictionary_path)
{
    zelko_error error{};
    zelko_status status = zelko_dictionary_open(index_path, dictionary_path, &opened, &error);
    if (status != ZELKO_OK) {
        assert(opened == nullptr);
        expect_failure(status, error);
        return false;
    }
    status = zelko_lookup_create(opened, &lookup, &error);
    assert(status == ZELKO_OK);  // a lookup needs only memory
    return true;
}

// Closes what open_pair opened.
void close_pair()
{
    zelko_lookup_free(lookup);
    zelko_dictionary_close(opened);
    lookup = nullptr;
    opened = nullptr;
}

// Starts a lookup in the open pair; false if the library refuses the reading.
bool start(Bytes reading, bool prefix)
{
    zelko_error error{};
    zelko_status status =
        zelko_lookup_start(lookup, reading.bytes, reading.size, prefix ? ZELKO_PREFIX : ZELKO_EXACT, &error);
    if (status != ZELKO_OK) {
        assert(status == ZELKO_BAD_READING);
        expect_failure(status, error);
    }
    return status == ZELKO_OK;
}

enum class Next { Entry, Done, Failed };

// The next entry of the lookup started: then found_* tell about it.
Next next_found()
{
    zelko_error error{};
    int step = zelko_lookup_next(lookup, &error);
    if (step == 1)
        return Next::Entry;
    if (step == 0)
        return Next::Done;
    assert(step == -1);
    expect_failure(error.status, error);
    return Next::Failed;
}

std::int64_t found_offset()
{
    return zelko_entry_offset(lookup);
}

Bytes found_header()
{
    Bytes header;
    header.bytes = zelko_entry_header(lookup, &header.size);
    return header;
}

// The next word of the entry found, from the first; false after the last.
bool found_word(Bytes& word)
{
    return zelko_entry_next_word(lookup, &word.bytes, &word.size) == 1;
}

// Where the row of the open pair's index starts and ends.
std::int64_t row_start(int row)
{
    return zelko_index_row_start(zelko_dictionary_index(opened), row);
}

std::int64_t row_end(int row)
{
    return zelko_index_row_end(zelko_dictionary_index(opened), row);
}

Bytes row_head(int row)
{
    return {zelko_row_head(row), 2};
}

}  // namespace

// ---- The comparison with the oracle (line_scan.h) -------------------------

namespace {

LineScan scan;

[[noreturn]] void finding(const char* what, std::size_t detail)
{
    std::fprintf(stderr, "index_dictionary_fuzz: %s (%zu)\n", what, detail);
    std::abort();
}

bool same(Bytes found, ScanWord expected)
{
    return found.size == expected.size && same_bytes(found.bytes, expected.bytes, found.size);
}

// Features of the entries found beyond the code's coverage, which libFuzzer
// counts as its own (its extra counters, cleared before each input): how
// many words an entry has, in eights, and how long its line is, in
// sixteenths. A line of 500 words covers no more code than one of 20, and
// without these the fuzzer would shorten it away; with them it keeps lines
// of ever more words and length, where the faults of the words' room lie.
__attribute__((used, section("__libfuzzer_extra_counters"))) std::uint8_t ENTRY_SHAPES[128 + 64];

void note_shape(std::size_t words, std::size_t length)
{
    ENTRY_SHAPES[words / 8 < 127 ? words / 8 : 127] = 1;
    ENTRY_SHAPES[128 + (length / 16 < 63 ? length / 16 : 63)] = 1;
}

// The entry found must be the scan's line, word for word.
void expect_entry(const ScanLine& line)
{
    if (found_offset() != static_cast<std::int64_t>(line.offset))
        finding("an entry found at another offset than the scan's", line.offset);
    if (!same(found_header(), header_of(scan, line)))
        finding("an entry found with another header than the scan's", line.offset);
    std::size_t at = 0;
    std::size_t words = 0;
    Bytes found;
    for (ScanWord word; next_word(scan, line, at, word); ++words) {
        if (!found_word(found))
            finding("an entry found with fewer words than the scan's", line.offset);
        if (!same(found, word))
            finding("an entry found with other words than the scan's", line.offset);
    }
    if (found_word(found))
        finding("an entry found with more words than the scan's", line.offset);
    note_shape(words, line.length);
}

// One lookup through the library beside the scan: the same entries in the
// same order, or a refusal of the reading exactly where the scan expects one.
void compare_lookup(Bytes reading, bool prefix)
{
    bool refused = !start(reading, prefix);
    if (refused != reading_refused(reading.bytes, reading.size))
        finding(refused ? "a good reading refused" : "a bad reading taken", reading.size);
    if (refused)
        return;
    for (std::size_t i = 0; (i = next_match(scan, i, reading.bytes, reading.size, prefix)) < scan.count; ++i) {
        Next next = next_found();
        if (next != Next::Entry)
            finding(next == Next::Done ? "an entry the scan finds is not found" : "a lookup failed on a good pair",
                    scan.lines[i].offset);
        expect_entry(scan.lines[i]);
    }
    Next next = next_found();
    if (next != Next::Done)
        finding(next == Next::Entry ? "an entry found that the scan does not find" : "a lookup failed on a good pair",
                static_cast<std::size_t>(found_offset()));
}

// A small generator of choices, seeded from the input, so that each input
// always makes the same lookups.
struct Choices {
    std::uint64_t state;
    std::uint64_t next()
    {
        state += 0x9E3779B97F4A7C15u;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }
};

std::uint64_t hash_of(const std::uint8_t* bytes, std::size_t size)
{
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 0x100000001B3u;
    return hash;
}

// The lookups of one pair: every row's head as a prefix (which splits
// every line), headers of some lines exact and cut, and mutated ones.
void compare_lookups(const std::uint8_t* input, std::size_t size)
{
    for (int row = 0; row < ZELKO_ROW_COUNT; ++row)
        compare_lookup(row_head(row), true);
    if (scan.count == 0) {
        compare_lookup({"\x82\xA0", 2}, false);
        return;
    }
    Choices choices{hash_of(input, size)};
    static char mutated[ZELKO_ENTRY_LINE_MAX + 2];
    for (int i = 0; i < 8; ++i) {
        std::size_t pick = i == 0 ? 0 : i == 1 ? scan.count - 1 : choices.below(scan.count);
        ScanWord line_header = header_of(scan, scan.lines[pick]);
        Bytes header{line_header.bytes, line_header.size};
        compare_lookup(header, false);
        compare_lookup({header.bytes, 1 + choices.below(header.size)}, true);
        // One byte changed, one added, the last dropped.
        std::memcpy(mutated, header.bytes, header.size);
        std::size_t at = choices.below(header.size);
        mutated[at] = static_cast<char>(choices.next());
        compare_lookup({mutated, header.size}, choices.below(2) == 0);
        std::memcpy(mutated, header.bytes, header.size);
        mutated[header.size] = static_cast<char>(choices.next());
        compare_lookup({mutated, header.size + 1}, choices.below(2) == 0);
        compare_lookup({header.bytes, header.size - 1}, false);
    }
    compare_lookup({"", 0}, true);
}

// Looks every row's head up as a prefix: each entry found lies inside that
// row. Returns how many were found in all.
long look_up_every_row()
{
    long lines = 0;
    for (int row = 0; row < ZELKO_ROW_COUNT; ++row) {
        Bytes head = row_head(row);
        if (!start(head, true))
            finding("a row's head refused as a reading", static_cast<std::size_t>(row));
        Next next;
        while ((next = next_found()) == Next::Entry) {
            Bytes header = found_header();
            if (header.size < head.size || std::memcmp(header.bytes, head.bytes, head.size) != 0)
                finding("an entry found that does not start with the reading", static_cast<std::size_t>(found_offset()));
            if (found_offset() < row_start(row) || found_offset() >= row_end(row))
                finding("an entry found outside its row", static_cast<std::size_t>(found_offset()));
            ++lines;
        }
        // The dictionary was checked whole when it opened.
        if (next == Next::Failed)
            finding("a lookup failed on a pair the library opened", static_cast<std::size_t>(row));
    }
    return lines;
}

// idxdump's check of the pair: true, with the summary, when it passes.
bool idxdump_check(const MemoryFile& index_file, const MemoryFile& dictionary_file, DictionarySummary& summary)
{
    zelko_index* index = nullptr;
    zelko_error error{};
    zelko_status status = zelko_index_open(index_file.path, &index, &error);
    if (status != ZELKO_OK) {
        expect_failure(status, error);
        return false;
    }
    char problem[512] = "";
    bool checked = check_dictionary(dictionary_file.path, index, summary, Problem{problem, sizeof problem});
    assert(checked || std::strlen(problem) > 0);
    zelko_index_close(index);
    return checked;
}

// The built pair: idxdump's check passes, the library opens it, and every
// lookup finds what the scan finds.
void check_built_pair(const std::uint8_t* bytes, std::size_t size)
{
    if (size > SCAN_BYTES_MAX)
        return;
    static BuiltIndex built;
    if (!build_index(bytes, size, built))
        return;
    MemoryFile index_file = memory_file(built.bytes, sizeof built.bytes);
    MemoryFile dictionary_file = memory_file(bytes, built.file_size);

    DictionarySummary summary;
    if (!idxdump_check(index_file, dictionary_file, summary))
        finding("idxdump refuses the pair dicrows builds", 0);
    if (!open_pair(index_file.path, dictionary_file.path))
        finding("the library refuses the pair dicrows builds", 0);
    std::size_t bad = 0;
    if (!scan_lines(scan, reinterpret_cast<const char*>(bytes), built.accepted, bad))
        finding("a line that dicrows takes is not \":header;/words/\" CR LF", bad);
    // The lookups of the row heads below meet every line the scan found.
    if (scan.count != static_cast<std::size_t>(summary.lines))
        finding("idxdump counts other lines than the scan", scan.count);
    compare_lookups(bytes, size);
    close_pair();
    close_memory_file(index_file);
    close_memory_file(dictionary_file);
}

// The pair as the input gives it: whatever the library and idxdump make of
// it, they answer; the library opens only a pair that idxdump's check
// passes, and then finds each row's lines in that row, as many as the
// check counted.
void check_given_pair(const std::uint8_t* bytes, std::size_t size)
{
    if (size < ZELKO_INDEX_SIZE)
        return;
    MemoryFile index_file = memory_file(bytes, ZELKO_INDEX_SIZE);
    MemoryFile dictionary_file = memory_file(bytes + ZELKO_INDEX_SIZE, size - ZELKO_INDEX_SIZE);

    DictionarySummary summary;
    bool checked = idxdump_check(index_file, dictionary_file, summary);
    if (open_pair(index_file.path, dictionary_file.path)) {
        if (!checked)
            finding("the library opens a pair that idxdump refuses", 0);
        long lines = look_up_every_row();
        if (lines != summary.lines)
            finding("the lookups of the rows find other lines than idxdump counts", static_cast<std::size_t>(lines));
        close_pair();
    }
    close_memory_file(index_file);
    close_memory_file(dictionary_file);
}

}  // namespace

// libFuzzer's own mutations, for the custom mutator below.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* bytes, std::size_t size, std::size_t max_size);

// The end of the line that holds bytes[at]: where its CR LF starts, or
// size.
std::size_t line_end_after(const std::uint8_t* bytes, std::size_t size, std::size_t at)
{
    for (std::size_t i = at; i + 1 < size; ++i)
        if (bytes[i] == '\r' && bytes[i + 1] == '\n')
            return i;
    return size;
}

// Half the mutations are libFuzzer's; a quarter change one byte of a line
// into one of the bytes the syntax gives a meaning, so that the fuzzer
// edits the shape of lines as often as their text: it splits words,
// empties them, hides the rest of a line behind a NUL, ends a line or the
// input early. The last quarter write a run of one such byte over part of
// a line, up to its CR LF or a few bytes: a line of many empty words, or
// of many separators, in one step.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* bytes, std::size_t size, std::size_t max_size,
                                               unsigned seed)
{
    static const char SYNTAX_BYTES[] = {':', ';', '/', '\0', '\r', '\n', '\x1A', '\t'};
    Choices choices{seed};
    std::size_t kind = choices.below(4);
    if (size < 2 || kind < 2)
        return LLVMFuzzerMutate(bytes, size, max_size);
    std::size_t at = 1 + choices.below(size - 1);
    auto syntax_byte = static_cast<std::uint8_t>(SYNTAX_BYTES[choices.below(sizeof SYNTAX_BYTES)]);
    if (kind == 2) {
        bytes[at] = syntax_byte;
        return size;
    }
    std::size_t end = line_end_after(bytes, size, at);
    std::size_t run = end - at;
    if (choices.below(2) == 0 && run > 0)
        run = 1 + choices.below(run < 64 ? run : 64);
    std::memset(bytes + at, syntax_byte, run);
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size == 0)
        return 0;
    if (bytes[0] % 4 != 3)
        check_built_pair(bytes + 1, size - 1);
    else
        check_given_pair(bytes + 1, size - 1);
    return 0;
}
