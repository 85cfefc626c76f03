// A dictionary through the reader, the fast path, the syntax checks, the
// row lookup and the row tracker, as dicrows takes it: every line the fast
// path proves must be one the checks accept in the current row, and the
// records must stay what an index can hold.
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "entry_reader.h"
#include "index_format.h"
#include "kana_rows.h"
#include "memory_file.h"
#include "row_proof.h"
#include "row_tracker.h"
#include "syntax_check.h"

static constexpr SyntaxRules DICTIONARY_RULES{true, 0};

// The row of a line that passes the checks, or -1.
static int row_of_line(const char* line, std::size_t length)
{
    if (check_header_syntax(line, length, DICTIONARY_RULES) != SyntaxRule::None)
        return -1;
    char key[3] = {line[1], line[2], '\0'};
    return row_of(key);
}

// Each line of the proven bytes is one that the reference path accepts in row.
static void expect_proven(const char* bytes, std::size_t size, int row)
{
    std::size_t start = 0;
    for (std::size_t at = 1; at < size; ++at) {
        if (bytes[at] != '\n' || bytes[at - 1] != '\r')
            continue;
        std::size_t length = at + 1 - start;
        assert(length <= LONGEST_LINE);
        assert(row_of_line(bytes + start, length) == row);
        start = at + 1;
    }
    assert(start == size);  // the proof ends on a line boundary
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    static EntryReader reader;
    static RowTracker tracker;
    tracker = RowTracker{};
    MemoryFile file = memory_file(bytes, size);
    if (!open_entry_file(reader, file.path))
        return 0;

    std::int64_t offset = 0;
    bool accepted = true;
    while (accepted) {
        LineSpan span = reader.whole_lines();
        RowProof proof = prove_row_lines(span, tracker.cur);
        expect_proven(span.bytes, proof.bytes, tracker.cur);
        reader.skip_lines(proof.bytes);
        offset += static_cast<std::int64_t>(proof.bytes);
        if (proof.bytes > 0 && proof.bytes == span.size)
            continue;
        if (reader.read_line() != LineRead::Line)
            break;
        assert(reader.length >= 2 && reader.length <= LONGEST_LINE);
        int row = row_of_line(reader.line, reader.length);
        accepted = row >= 0 && tracker.add_entry(row, offset).kind != RowStep::Kind::RowGoesBack;
        offset += static_cast<std::int64_t>(reader.length);
        reader.reset();
    }
    close_entry_file(reader);
    close_memory_file(file);

    RowStep last = tracker.finish(offset);
    assert(last.first_skipped + last.skipped == ROW_COUNT);
    for (const RowRecord& record : tracker.records) {
        assert(record.SN == record.EB - record.SS);
        assert(record.RB >= 0 && record.RB < BLOCK_SIZE);
    }
    return 0;
}
