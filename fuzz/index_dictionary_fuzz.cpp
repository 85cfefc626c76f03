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
//   dictionary: idxdump's check and the lookups of every row's head must
//   end in an answer or a message.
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
#include "zelko/dictionary.h"
#include "zelko/index.h"

// ---- The library, behind the few calls this target makes of it ----------

namespace {

struct Bytes {
    const char* bytes = nullptr;
    std::size_t size = 0;
};

zelko::Dictionary opened;
zelko::Lookup lookup;
zelko::Entry entry;

// Opens the pair; false if the library refuses it.
bool open_pair(const char* index_path, const char* dictionary_path)
{
    zelko::Error error;
    bool ok = zelko::open_dictionary(index_path, dictionary_path, opened, error);
    assert(ok || std::strlen(error.text) > 0);
    return ok;
}

// Closes what open_pair opened.
void close_pair()
{
    zelko::close_dictionary(opened);
}

// Starts a lookup in the open pair; false if the library refuses the reading.
bool start(Bytes reading, bool prefix)
{
    zelko::Error error;
    bool ok = zelko::start_lookup(opened, reading.bytes, reading.size,
                                  prefix ? zelko::Match::Prefix : zelko::Match::Exact, lookup, error);
    assert(ok || std::strlen(error.text) > 0);
    return ok;
}

enum class Next { Entry, Done, Failed };

// The next entry of the lookup started: then found_* tell about it.
Next next_found()
{
    zelko::Error error;
    zelko::Step step = zelko::next_entry(lookup, entry, error);
    if (step == zelko::Step::Entry)
        return Next::Entry;
    assert(step == zelko::Step::Done || std::strlen(error.text) > 0);
    return step == zelko::Step::Done ? Next::Done : Next::Failed;
}

std::int64_t found_offset()
{
    return entry.offset;
}

Bytes found_header()
{
    return {entry.header.bytes, entry.header.size};
}

int found_word_count()
{
    return entry.word_count;
}

// Word i (0 to found_word_count() - 1) of the entry found.
Bytes found_word(int i)
{
    return {entry.words[i].bytes, entry.words[i].size};
}

// Where the row of the open index starts and ends.
std::int64_t row_start(int row)
{
    return opened.index.rows[row].start;
}

std::int64_t row_end(int row)
{
    return opened.index.rows[row].end;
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

// The entry found must be the scan's line, word for word.
void expect_entry(const ScanLine& line)
{
    if (found_offset() != static_cast<std::int64_t>(line.offset))
        finding("an entry found at another offset than the scan's", line.offset);
    if (!same(found_header(), header_of(scan, line)))
        finding("an entry found with another header than the scan's", line.offset);
    int count = 0;
    std::size_t at = 0;
    for (ScanWord word; next_word(scan, line, at, word); ++count) {
        if (count >= found_word_count() || !same(found_word(count), word))
            finding("an entry found with other words than the scan's", line.offset);
    }
    if (count != found_word_count())
        finding("an entry found with more words than the scan's", line.offset);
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
    for (int row = 0; row < zelko::ROW_COUNT; ++row) {
        zelko::Text head = zelko::row_head(row);
        compare_lookup({head.bytes, head.size}, true);
    }
    if (scan.count == 0) {
        compare_lookup({"\x82\xA0", 2}, false);
        return;
    }
    Choices choices{hash_of(input, size)};
    static char mutated[zelko::ENTRY_LINE_MAX + 2];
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

// Every entry the lookup of each row's head finds lies inside that row.
void look_up_every_row()
{
    for (int row = 0; row < zelko::ROW_COUNT; ++row) {
        zelko::Text head = zelko::row_head(row);
        if (!start({head.bytes, head.size}, true))
            continue;
        while (next_found() == Next::Entry) {
            Bytes header = found_header();
            assert(header.size >= head.size && std::memcmp(header.bytes, head.bytes, head.size) == 0);
            assert(found_offset() >= row_start(row) && found_offset() < row_end(row));
        }
    }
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

    static zelko::Index index;
    zelko::Error error;
    if (!zelko::open_index(index_file.path, index, error))
        finding("the library refuses the index dicrows builds", 0);
    DictionarySummary summary;
    char problem[512];
    if (!check_dictionary(dictionary_file.path, index, summary, problem, sizeof problem))
        finding("idxdump refuses the pair dicrows builds", 0);

    if (!open_pair(index_file.path, dictionary_file.path))
        finding("the library refuses the pair dicrows builds", 0);
    std::size_t bad = 0;
    if (!scan_lines(scan, reinterpret_cast<const char*>(bytes), built.accepted, bad))
        finding("a line that dicrows takes is not \":header;/words/\" CR LF", bad);
    compare_lookups(bytes, size);
    close_pair();
    close_memory_file(index_file);
    close_memory_file(dictionary_file);
}

// The pair as the input gives it: whatever the library and idxdump make of
// it, they answer.
void check_given_pair(const std::uint8_t* bytes, std::size_t size)
{
    if (size < zelko::INDEX_SIZE)
        return;
    MemoryFile index_file = memory_file(bytes, zelko::INDEX_SIZE);
    MemoryFile dictionary_file = memory_file(bytes + zelko::INDEX_SIZE, size - zelko::INDEX_SIZE);

    static zelko::Index index;
    zelko::Error error;
    if (zelko::open_index(index_file.path, index, error)) {
        DictionarySummary summary;
        char problem[512];
        if (!check_dictionary(dictionary_file.path, index, summary, problem, sizeof problem))
            assert(std::strlen(problem) > 0);
    }
    if (open_pair(index_file.path, dictionary_file.path)) {
        look_up_every_row();
        close_pair();
    }
    close_memory_file(index_file);
    close_memory_file(dictionary_file);
}

}  // namespace

// libFuzzer's own mutations, for the custom mutator below.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* bytes, std::size_t size, std::size_t max_size);

// Half the mutations are libFuzzer's; the other half change one byte of a
// line into one of the bytes the syntax gives a meaning, so that the
// fuzzer edits the shape of lines as often as their text: it splits words,
// empties them, hides the rest of a line behind a NUL, ends a line or the
// input early.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* bytes, std::size_t size, std::size_t max_size,
                                               unsigned seed)
{
    static const char SYNTAX_BYTES[] = {':', ';', '/', '\0', '\r', '\n', '\x1A', '\t'};
    Choices choices{seed};
    if (size < 2 || choices.below(2) == 0)
        return LLVMFuzzerMutate(bytes, size, max_size);
    bytes[1 + choices.below(size - 1)] = static_cast<std::uint8_t>(SYNTAX_BYTES[choices.below(sizeof SYNTAX_BYTES)]);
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
