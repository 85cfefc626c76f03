// A dictionary through the reader, the syntax checks, the row lookup and the
// row tracker, as dicrows takes it; every outcome must be one of the
// reported ones, and the records must stay what an index can hold.
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "entry_reader.h"
#include "index_format.h"
#include "kana_rows.h"
#include "memory_file.h"
#include "row_tracker.h"
#include "syntax_check.h"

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
    while (accepted && reader.read_line() == LineRead::Line) {
        assert(reader.length >= 2 && reader.length <= 1023);
        accepted = check_header_syntax(reader.line, reader.length, SyntaxRules{true, 0}) == SyntaxRule::None;
        char key[3] = {reader.line[1], reader.line[2], '\0'};
        int row = accepted ? row_of(key) : -1;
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
