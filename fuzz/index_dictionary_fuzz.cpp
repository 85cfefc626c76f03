// An index and a dictionary together: the first 560 bytes of the input are
// the index, the rest the dictionary. idxdump's check of the pair must end
// in an answer or a message; the library opens the pair only when dicrows
// would make that index of that dictionary, and then finds, for every
// row's head, exactly the lines of that row, within the row's range.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dictionary_against_index.h"
#include "memory_file.h"
#include "zelko/zelko.h"

// Looks every row's head up as a prefix; the lines found per row must add
// up to the lines idxdump's check counted.
static long look_up_every_row(const zelko_dictionary* dictionary)
{
    zelko_lookup* lookup = nullptr;
    assert(zelko_lookup_create(dictionary, &lookup, nullptr) == ZELKO_OK);
    const zelko_index* index = zelko_dictionary_index(dictionary);
    long lines = 0;
    for (int row = 0; row < ZELKO_ROW_COUNT; ++row) {
        const char* head = zelko_row_head(row);
        zelko_error error{};
        assert(zelko_lookup_start(lookup, head, 2, ZELKO_PREFIX, &error) == ZELKO_OK);
        int step;
        while ((step = zelko_lookup_next(lookup, &error)) == 1) {
            std::size_t size = 0;
            const char* header = zelko_entry_header(lookup, &size);
            assert(size >= 2 && std::memcmp(header, head, 2) == 0);
            std::int64_t offset = zelko_entry_offset(lookup);
            assert(offset >= zelko_index_row_start(index, row) && offset < zelko_index_row_end(index, row));
            while (zelko_entry_next_word(lookup, nullptr, &size))
                ;
            ++lines;
        }
        assert(step == 0);  // the dictionary was checked whole when it opened
    }
    zelko_lookup_free(lookup);
    return lines;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size < ZELKO_INDEX_SIZE)
        return 0;
    MemoryFile index_file = memory_file(bytes, ZELKO_INDEX_SIZE);
    MemoryFile dictionary_file = memory_file(bytes + ZELKO_INDEX_SIZE, size - ZELKO_INDEX_SIZE);

    zelko_index* index = nullptr;
    zelko_error error{};
    bool checked = false;
    DictionarySummary summary;
    if (zelko_index_open(index_file.path, &index, &error) == ZELKO_OK) {
        char problem[512];
        checked = check_dictionary(dictionary_file.path, index, summary, problem, sizeof problem);
        assert(checked || std::strlen(problem) > 0);
        zelko_index_close(index);
    }

    zelko_dictionary* dictionary = nullptr;
    zelko_status opened = zelko_dictionary_open(index_file.path, dictionary_file.path, &dictionary, &error);
    if (opened == ZELKO_OK) {
        assert(checked);  // what dicrows would make holds each row's own entries
        assert(look_up_every_row(dictionary) == summary.lines);
        zelko_dictionary_close(dictionary);
    } else {
        assert(dictionary == nullptr && error.status == opened && std::strlen(error.message) > 0);
    }
    close_memory_file(index_file);
    close_memory_file(dictionary_file);
    return 0;
}
