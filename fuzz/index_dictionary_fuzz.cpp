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

// ---- The oracle: a plain scan of the dictionary's lines --------------------
//
// Written apart from the project's rules on purpose: lines end at CR LF,
// the header is what lies between the ':' and the first ';', the words
// what lies between the slashes after it. It is only ever given lines that
// dicrows took.

namespace {

struct OracleLine {
    std::size_t offset = 0;
    std::size_t length = 0;       // CR LF included
    std::size_t header_end = 0;   // the ';' after the header, from the line's start
};

constexpr std::size_t ORACLE_BYTES_MAX = std::size_t{1} << 20;
constexpr std::size_t ORACLE_LINES_MAX = ORACLE_BYTES_MAX / 7;  // ":" kana ";" "/" CR LF at the least

struct Oracle {
    const char* text = nullptr;
    std::size_t line_count = 0;
    OracleLine lines[ORACLE_LINES_MAX];
};

Oracle oracle;

[[noreturn]] void finding(const char* what, std::size_t detail)
{
    std::fprintf(stderr, "index_dictionary_fuzz: %s (%zu)\n", what, detail);
    std::abort();
}

// Splits the size bytes of lines at text into the oracle's table.
void scan_lines(const char* text, std::size_t size)
{
    oracle.text = text;
    oracle.line_count = 0;
    std::size_t start = 0;
    while (start < size) {
        std::size_t end = start;
        while (end + 1 < size && !(text[end] == '\r' && text[end + 1] == '\n'))
            ++end;
        if (end + 1 >= size)
            finding("the lines taken do not end in CR LF", start);
        std::size_t semicolon = start;
        while (semicolon < end && text[semicolon] != ';')
            ++semicolon;
        if (text[start] != ':' || semicolon + 1 >= end || text[semicolon + 1] != '/' || text[end - 1] != '/')
            finding("a line taken is not \":header;/words/\"", start);
        assert(oracle.line_count < ORACLE_LINES_MAX);
        oracle.lines[oracle.line_count++] = {start, end + 2 - start, semicolon - start};
        start = end + 2;
    }
}

Bytes header_of(const OracleLine& line)
{
    return {oracle.text + line.offset + 1, line.header_end - 1};
}

bool header_matches(const OracleLine& line, Bytes reading, bool prefix)
{
    Bytes header = header_of(line);
    if (header.size < reading.size || (!prefix && header.size != reading.size))
        return false;
    return std::memcmp(header.bytes, reading.bytes, reading.size) == 0;
}

// A reading the library must refuse: empty, or cut inside a double-byte
// character (lead bytes 0x81-0x9F and 0xE0-0xFC).
bool reading_refused(Bytes reading)
{
    std::size_t at = 0;
    while (at < reading.size) {
        unsigned char b = static_cast<unsigned char>(reading.bytes[at]);
        at += (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) ? 2 : 1;
    }
    return reading.size == 0 || at > reading.size;
}

bool same_bytes(Bytes a, Bytes b)
{
    return a.size == b.size && (a.size == 0 || std::memcmp(a.bytes, b.bytes, a.size) == 0);
}

// The entry found must be the oracle's line, word for word.
void expect_entry(const OracleLine& line)
{
    if (found_offset() != static_cast<std::int64_t>(line.offset))
        finding("an entry found at another offset than the scan's", line.offset);
    if (!same_bytes(found_header(), header_of(line)))
        finding("an entry found with another header than the scan's", line.offset);
    const char* word = oracle.text + line.offset + line.header_end + 2;
    const char* last = oracle.text + line.offset + line.length - 3;  // the final '/'
    int count = 0;
    while (word <= last) {
        const char* slash = word;
        while (*slash != '/')
            ++slash;
        if (count >= found_word_count() ||
            !same_bytes(found_word(count), {word, static_cast<std::size_t>(slash - word)}))
            finding("an entry found with other words than the scan's", line.offset);
        ++count;
        word = slash + 1;
    }
    if (count != found_word_count())
        finding("an entry found with more words than the scan's", line.offset);
}

// One lookup through the library beside the scan: the same entries in the
// same order, or a refusal of the reading exactly where the scan expects one.
void compare_lookup(Bytes reading, bool prefix)
{
    bool refused = !start(reading, prefix);
    if (refused != reading_refused(reading))
        finding(refused ? "a good reading refused" : "a bad reading taken", reading.size);
    if (refused)
        return;
    for (std::size_t i = 0; i < oracle.line_count; ++i) {
        if (!header_matches(oracle.lines[i], reading, prefix))
            continue;
        Next next = next_found();
        if (next != Next::Entry)
            finding(next == Next::Done ? "an entry the scan finds is not found" : "a lookup failed on a good pair",
                    oracle.lines[i].offset);
        expect_entry(oracle.lines[i]);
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
    if (oracle.line_count == 0) {
        compare_lookup({"\x82\xA0", 2}, false);
        return;
    }
    Choices choices{hash_of(input, size)};
    static char mutated[zelko::ENTRY_LINE_MAX + 2];
    for (int i = 0; i < 8; ++i) {
        std::size_t pick = i == 0 ? 0 : i == 1 ? oracle.line_count - 1 : choices.below(oracle.line_count);
        Bytes header = header_of(oracle.lines[pick]);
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
    if (size > ORACLE_BYTES_MAX)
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
    scan_lines(reinterpret_cast<const char*>(bytes), built.accepted);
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
