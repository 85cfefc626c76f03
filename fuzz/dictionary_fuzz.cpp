// fuzz input layout: 1
// A dictionary through the dictionary pass, as dicrows takes it: every line
// the fast path proves must be one that the reference path's judge accepts
// in the current row, split where the line rules split it, and the records
// must stay what an index can hold.
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "dictionary_pass.h"
#include "entry_line.h"
#include "index_format.h"
#include "memory_file.h"

// Each line of the proven bytes is one that the judge accepts in row.
static void expect_proven(const char* bytes, std::size_t size, int row)
{
    std::size_t start = 0;
    while (start < size) {
        LineEnd end = find_line_end(bytes + start, size - start);
        assert(end.kind == LineEnd::Kind::Line);  // the proof ends on a line boundary
        DictionaryLine judged = judge_dictionary_line(bytes + start, end.length);
        assert(!judged.refused() && judged.row == row);
        start += end.length;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    static DictionaryPass pass;
    MemoryFile file = memory_file(bytes, size);
    if (!start_dictionary_pass(pass, file.path))
        return 0;

    bool accepted = true;
    while (accepted) {
        const int row = pass.tracker.cur;
        DictionaryStep step = dictionary_step(pass);
        if (step.kind == DictionaryStep::Kind::Taken && step.proven)
            expect_proven(step.bytes, step.size, row);
        if (step.kind == DictionaryStep::Kind::Taken || step.kind == DictionaryStep::Kind::RowTooLarge)
            assert(step.size >= 2 && (step.proven || step.size <= LONGEST_LINE));
        accepted = step.kind == DictionaryStep::Kind::Taken || step.kind == DictionaryStep::Kind::RowTooLarge;
    }
    RowStep last = finish_dictionary_pass(pass);
    close_memory_file(file);

    assert(last.first_skipped + last.skipped == ROW_COUNT);
    for (const RowRecord& record : pass.tracker.records) {
        assert(record.SN == record.EB - record.SS);
        assert(record.RB >= 0 && record.RB < BLOCK_SIZE);
    }
    return 0;
}
