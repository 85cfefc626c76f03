#include "clean_pass.h"

#include <cstring>

#include "entry_reader.h"
#include "kana_rows.h"
#include "proven_lines.h"

namespace {

// The state is large, and there is one file at a time.
EntryReader reader;

// One line the fast path left: true if it is a plain entry of a row at or
// after the current one, taken into check.
bool take_line(DictionaryCheck& check)
{
    EntryVerdict verdict = entry_verdict(reader.line, reader.length);
    if (verdict.refused() || std::memchr(reader.line, '\0', reader.length))
        return false;
    RowStep step = check.tracker.add_entry(verdict.row, check.offset);
    if (step.kind != RowStep::Kind::Accepted)
        return false;
    note_empty_rows(check, step);
    check.offset += static_cast<std::int64_t>(reader.length);
    return true;
}

// Every line of the open file; false at the first that needs a closer look.
bool take_lines(DictionaryCheck& check)
{
    for (;;) {
        check.offset += static_cast<std::int64_t>(take_proven_lines(reader, check.tracker.cur).bytes);
        LineRead read = reader.read_line();
        if (read == LineRead::End)
            return !reader.ended;
        if (read != LineRead::Line)
            return false;
        if (!take_line(check))
            return false;
        reader.reset();
    }
}

}  // namespace

bool take_clean_dictionary(const char* path, DictionaryCheck& check)
{
    if (!open_entry_file(reader, path))
        return false;
    bool clean = take_lines(check);
    close_entry_file(reader);
    return clean;
}
