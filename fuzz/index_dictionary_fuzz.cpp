// An index and a dictionary together: the first 560 bytes of the input are
// the index, the rest the dictionary. Both idxdump's check of the pair and
// the library's lookups of every row's head must end in an answer or a
// message, reading only what the index names.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dictionary_against_index.h"
#include "memory_file.h"
#include "zelko/dictionary.h"
#include "zelko/index.h"

static void look_up_every_row(const zelko::Dictionary& dictionary)
{
    static zelko::Lookup lookup;
    static zelko::Entry entry;
    for (int row = 0; row < zelko::ROW_COUNT; ++row) {
        zelko::Text head = zelko::row_head(row);
        zelko::Error error;
        if (!zelko::start_lookup(dictionary, head.bytes, head.size, zelko::Match::Prefix, lookup, error))
            continue;
        zelko::Step step;
        while ((step = zelko::next_entry(lookup, entry, error)) == zelko::Step::Entry) {
            assert(entry.header.size >= head.size && std::memcmp(entry.header.bytes, head.bytes, head.size) == 0);
            assert(entry.offset >= dictionary.index.rows[row].start && entry.offset < dictionary.index.rows[row].end);
        }
        assert(step == zelko::Step::Done || std::strlen(error.text) > 0);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size < zelko::INDEX_SIZE)
        return 0;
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

    static zelko::Dictionary dictionary;
    if (zelko::open_dictionary(index_file.path, dictionary_file.path, dictionary, error)) {
        look_up_every_row(dictionary);
        zelko::close_dictionary(dictionary);
    }
    close_memory_file(index_file);
    close_memory_file(dictionary_file);
    return 0;
}
