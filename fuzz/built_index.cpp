#include "built_index.h"

#include <cassert>
#include <cstdlib>

#include "dictionary_pass.h"
#include "index_file.h"
#include "memory_file.h"

namespace {

// How far the pass got over a dictionary.
struct PassEnd {
    bool whole = false;      // it reached the end of the input
    std::size_t cut = 0;     // otherwise: where the line it stopped at starts
};

// Runs the dictionary pass, as dicrows does, over size bytes until it ends
// or stops; pass holds the rows taken.
PassEnd run_pass(DictionaryPass& pass, const std::uint8_t* bytes, std::size_t size)
{
    MemoryFile file = memory_file(bytes, size);
    if (!start_dictionary_pass(pass, file.path))
        std::abort();
    PassEnd end;
    for (;;) {
        DictionaryStep step = dictionary_step(pass);
        if (step.kind == DictionaryStep::Kind::Taken)
            continue;
        if (step.kind == DictionaryStep::Kind::End) {
            end.whole = true;
            break;
        }
        if (step.kind == DictionaryStep::Kind::ReadError)
            std::abort();  // a file in memory is always readable
        // The line that closed a row too large was taken already.
        std::size_t taken = static_cast<std::size_t>(pass.offset);
        end.cut = step.kind == DictionaryStep::Kind::RowTooLarge ? taken - step.size : taken;
        break;
    }
    close_memory_file(file);
    return end;
}

}  // namespace

bool build_index(const std::uint8_t* bytes, std::size_t size, BuiltIndex& built)
{
    static DictionaryPass pass;
    built = BuiltIndex{};
    PassEnd end = run_pass(pass, bytes, size);
    built.file_size = size;
    if (!end.whole) {
        // The lines before the one dicrows stops at are a dictionary it
        // takes whole: nothing but their own rows, the last with no limit.
        finish_dictionary_pass(pass);
        built.file_size = end.cut;
        PassEnd again = run_pass(pass, bytes, end.cut);
        assert(again.whole && static_cast<std::size_t>(pass.offset) == end.cut);
        (void)again;
    }
    built.accepted = static_cast<std::size_t>(pass.offset);
    finish_dictionary_pass(pass);
    if (pass.offset >= INDEX_OFFSET_LIMIT)
        return false;
    for (int row = 0; row < ROW_COUNT; ++row)
        encode_record(pass.tracker.records[row], built.bytes + row * INDEX_RECORD_SIZE);
    return true;
}
