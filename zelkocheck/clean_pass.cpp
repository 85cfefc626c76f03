#include "clean_pass.h"

#include <cstring>

#include "entry_reader.h"
#include "kana_rows.h"
#include "row_proof.h"

namespace {

// The state is large, and there is one file at a time.
EntryReader reader;

// Notes the rows a step marked empty, as the full pass does.
void note_skipped(DictionaryCheck& check, const RowStep& step)
{
    for (int row = step.first_skipped; row < step.first_skipped + step.skipped; ++row)
        check.empty[row] = true;
}

// One line the fast path left: true if it is a plain entry of a row at or
// after the current one, taken into check.
bool take_line(DictionaryCheck& check)
{
    if (check_header_syntax(reader.line, reader.length, DICTIONARY_RULES) != SyntaxRule::None ||
        std::memchr(reader.line, '\0', reader.length))
        return false;
    char key[3] = {reader.line[1], reader.line[2], '\0'};
    int row = row_of(key);
    if (row < 0)
        return false;
    RowStep step = check.tracker.add_entry(row, check.offset);
    if (step.kind != RowStep::Kind::Accepted)
        return false;
    note_skipped(check, step);
    check.offset += static_cast<std::int64_t>(reader.length);
    return true;
}

// Every line of the open file; false at the first that needs a closer look.
bool take_lines(DictionaryCheck& check)
{
    reader.set_line_head(KANA_ROWS[check.tracker.cur]);
    for (;;) {
        for (;;) {
            LineSpan span = reader.whole_lines();
            RowProof proof = prove_row_lines(span, check.tracker.cur);
            reader.skip_lines(proof.bytes);
            check.offset += static_cast<std::int64_t>(proof.bytes);
            if (proof.bytes == 0 || proof.bytes < span.size)
                break;
        }
        LineRead read = reader.read_line();
        if (read == LineRead::End)
            return !reader.ended;
        if (read != LineRead::Line)
            return false;
        int row_before = check.tracker.cur;
        if (!take_line(check))
            return false;
        if (check.tracker.cur != row_before)
            reader.set_line_head(KANA_ROWS[check.tracker.cur]);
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
