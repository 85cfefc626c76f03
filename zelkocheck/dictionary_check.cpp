/*
 * Follows the entries of a dictionary through its rows and reports what is out of place.
 * start_dictionary comes first, then take_entry for each accepted line in file order, or
 * report_entry for a refused one, and finish_dictionary last. They share the DictionaryCheck,
 * whose tracker judges the order and size of rows by the running offset, while first_line and
 * last_line remember where each row's entries stand.
 */
#include "dictionary_check.h"

#include <cassert>
#include <cstdio>
#include <cstring>

#include "index_format.h"
#include "syntax_report.h"
#include "text.h"

void start_dictionary(DictionaryCheck& check)
{
    check.tracker = RowTracker{};
    check.offset = 0;
    for (int row = 0; row < ROW_COUNT; ++row) {
        check.first_line[row] = check.last_line[row] = 0;
        check.empty[row] = false;
    }
    check.row_start_length = 0;
}

void report_entry(const DictionaryLine& verdict, const Where& where, std::size_t length, Findings& findings)
{
    assert(verdict.refused());
    if (verdict.rule != SyntaxRule::None) {
        report_syntax(verdict.rule, DICTIONARY_RULES, where, length, findings);
        return;
    }
    char key[QUOTE_SIZE];
    // A refusal without a syntax rule is about the row head: the two bytes after the ":", so the
    // finding points to column 2.
    quote_sjis(where.text + 1, 2, key);
    Where at_key = where;
    at_key.column = 2;
    add_finding(findings, Severity::Error, at_key, Message::NoRowHead, key);
}

// A row head as UTF-8.
struct HeadText {
    char text[shown_size(2)];
};
static HeadText head_text(int row)
{
    HeadText head;
    show_sjis(KANA_ROWS[row], 2, head.text);
    return head;
}

// The lines of a row's entries, "line 7" or "lines 7-12".
struct LinesText {
    char text[48];
};
static LinesText lines_of(const DictionaryCheck& check, int row)
{
    LinesText lines;
    if (check.first_line[row] == check.last_line[row])
        std::snprintf(lines.text, sizeof lines.text, "line %ld", check.first_line[row]);
    else
        std::snprintf(lines.text, sizeof lines.text, "lines %ld-%ld", check.first_line[row], check.last_line[row]);
    return lines;
}

// An entry of row after the current row: the entry is passed over.
static void report_row_back(const DictionaryCheck& check, int row, Where where, Findings& findings)
{
    where.column = 2;
    HeadText back = head_text(row);
    HeadText current = head_text(check.tracker.cur);
    if (check.first_line[row] > 0) {
        add_finding(findings, Severity::Error, where, Message::RowGoesBack, back.text, current.text, back.text,
                    lines_of(check, row).text);
        return;
    }
    // The row has no entries yet: it belongs before the first later row
    // that has some (the current row has, since the tracker moved to it).
    int later = row + 1;
    // With entries in rows 0 and 5 and a late one of row 2, this passes 3 and 4 and stops at 5. It
    // needs no bound, as the current row has a first line.
    while (check.first_line[later] == 0)
        later += 1;
    assert(later <= check.tracker.cur);
    add_finding(findings, Severity::Error, where, Message::RowGoesBackEmpty, back.text, current.text, back.text,
                check.first_line[later]);
}

// A row larger than the limit, reported at its first line, which is shown.
static void report_row_too_large(const DictionaryCheck& check, const RowStep& step, Findings& findings)
{
    // Only entries count towards a row's size, so a large row has some.
    assert(check.first_line[step.row] > 0);
    // row_start still holds the text of this row's first entry, because take_entry reports before
    // it stores that of a new row.
    Where where{check.first_line[step.row], 2, check.row_start, check.row_start_length};
    HeadText head = head_text(step.row);
    add_finding(findings, Severity::Error, where, Message::RowTooLarge, head.text,
                static_cast<long long>(step.excess + ROW_SIZE_LIMIT), static_cast<long long>(step.excess),
                static_cast<long long>(ROW_SIZE_LIMIT), lines_of(check, step.row).text);
}

void note_empty_rows(DictionaryCheck& check, const RowStep& step)
{
    // first_skipped 3 with skipped 2 marks rows 3 and 4; skipped 0 marks none. A mark stays, since
    // a later entry of such a row is refused as going back.
    for (int row = step.first_skipped; row < step.first_skipped + step.skipped; ++row)
        check.empty[row] = true;
}

void take_entry(DictionaryCheck& check, int row, const Where& where, std::size_t length, Findings& findings)
{
    assert(row >= 0 && row < ROW_COUNT);
    // The offset is still that of the entry's first byte; its length is added only once the entry
    // is taken.
    RowStep step = check.tracker.add_entry(row, check.offset);
    if (step.kind == RowStep::Kind::RowGoesBack) {
        report_row_back(check, row, where, findings);
        // Leaves offset and line numbers untouched, so an entry passed over counts towards no row.
        return;
    }
    if (step.kind == RowStep::Kind::RowTooLarge)
        report_row_too_large(check, step, findings);
    note_empty_rows(check, step);
    if (check.first_line[row] == 0) {
        check.first_line[row] = where.line;
        // A longer line is cut to the room in row_start. No NUL is added, so the text is read by
        // row_start_length.
        check.row_start_length = where.text_length < sizeof check.row_start ? where.text_length : sizeof check.row_start;
        std::memcpy(check.row_start, where.text, check.row_start_length);
    }
    check.last_line[row] = where.line;
    check.offset += static_cast<std::int64_t>(length);
}

void finish_dictionary(DictionaryCheck& check, Findings& findings)
{
    // An offset equal to the limit is already too large; the message names the limit less one as
    // the most allowed.
    if (check.offset >= INDEX_OFFSET_LIMIT)
        add_finding(findings, Severity::Error, Where{}, Message::DictionaryTooLarge,
                    static_cast<long long>(check.offset), static_cast<long long>(INDEX_OFFSET_LIMIT - 1));
    note_empty_rows(check, check.tracker.finish(check.offset));

    // Each head is 3 bytes of UTF-8 and ", " between them.
    char rows[ROW_COUNT * 5 + 1];
    std::size_t at = 0;
    for (int row = 0; row < ROW_COUNT; ++row) {
        if (!check.empty[row])
            continue;
        // The separator goes before each head but the first, so n heads take 5n - 2 bytes: three
        // take 13. Even with all rows empty, the list and its NUL fit.
        if (at > 0) {
            std::memcpy(rows + at, ", ", 2);
            at += 2;
        }
        HeadText head = head_text(row);
        std::size_t size = std::strlen(head.text);
        assert(at + size < sizeof rows);
        std::memcpy(rows + at, head.text, size);
        at += size;
    }
    rows[at] = '\0';
    // Nothing was written if no row is empty, and then there is no warning.
    if (at > 0)
        add_finding(findings, Severity::Warning, Where{}, Message::MissingRows, rows);
}
