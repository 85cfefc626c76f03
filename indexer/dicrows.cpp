// dicrows: checks the dictionary "zelko.dic" in the current directory and
// writes its row index "zelko.idx"; with -m it also prints the row report.
//
// The rules (reader, syntax checks, row tracker, index writer) return what
// they found; this file alone turns that into messages and the exit status.
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "console.h"
#include "dicrows_messages.h"
#include "entry_messages.h"
#include "entry_reader.h"
#include "fatal_report.h"
#include "index_file.h"
#include "kana_rows.h"
#include "replace_file.h"
#include "proven_lines.h"
#include "row_report.h"
#include "row_tracker.h"
#include "syntax_check.h"

static constexpr char DICTIONARY_FILE_NAME[] = "zelko.dic";
static constexpr SyntaxRules DICTIONARY_RULES{true, 0};

// True for -m; any other first argument ends the run with the usage text.
static bool parse_options(int argc, char** argv)
{
    if (argc < 2)
        return false;
    if (std::strcmp(argv[1], "-m") == 0)
        return true;
    out_format(ILLEGAL_OPTION, argv[1]);
    out_text(USAGE);
    end_run(RunEnd::Failure);
}

static void warn_of_skipped_rows(const RowStep& step)
{
    for (int row = step.first_skipped; row < step.first_skipped + step.skipped; ++row)
        out_format(ROW_MISSING, KANA_ROWS[row]);
}

// Prints what the tracker found of one entry; ends the run on an error.
static void report_step(const RowStep& step, const RowTracker& tracker, long line_number, const char* line,
                        std::size_t length)
{
    switch (step.kind) {
    case RowStep::Kind::Accepted:
        warn_of_skipped_rows(step);
        return;
    case RowStep::Kind::RowGoesBack:
        out_text(ORDER_BANNER);
        print_entry_line(line_number, line, length);
        end_run(RunEnd::Failure);
    case RowStep::Kind::RowTooLarge:
        // The size is checked before rows are skipped: no warnings here.
        print_row_report(tracker.records, step.row, true);
        out_format(ROW_OVERFLOW, KANA_ROWS[step.row], static_cast<long>(step.excess));
        end_run(RunEnd::Failure);
    }
}

// The fast path is on unless ZELKO_FAST_PATH=off (a test hook: the
// whole-program comparison runs both ways and expects the same bytes).
static bool fast_path_wanted()
{
    const char* wanted = std::getenv("ZELKO_FAST_PATH");
    return !wanted || std::strcmp(wanted, "off") != 0;
}

// Reads every entry into the tracker; returns the total length of the
// accepted lines. The fast path takes the run of lines it can prove well
// formed and in the current row; every other line goes through the
// reference path below, which alone reports, warns and changes rows.
static std::int64_t read_dictionary(EntryReader& reader, RowTracker& tracker)
{
    const bool fast = fast_path_wanted();
    long line_number = 0;
    std::int64_t offset = 0;
    for (;;) {
        if (fast) {
            RowProof proof = take_proven_lines(reader, tracker.cur);
            line_number += proof.lines;
            offset += static_cast<std::int64_t>(proof.bytes);
        }
        switch (reader.read_line()) {
        case LineRead::Line:
            break;
        case LineRead::End:
            return offset;
        case LineRead::ReadError:
            out_text(DICTIONARY_CANNOT_READ);
            end_run(RunEnd::Failure);
        case LineRead::NoLineBreak:
            fail_entry(ENTRY_NO_LINE_BREAK, line_number, reader.line, reader.fill);
        case LineRead::Overflow:
            fail_entry(ENTRY_LINE_OVERFLOW, line_number, reader.line, reader.fill);
        }
        SyntaxRule broken = check_header_syntax(reader.line, reader.length, DICTIONARY_RULES);
        if (broken != SyntaxRule::None)
            fail_entry(syntax_rule_message(broken), line_number, reader.line, reader.length);
        // A line that passes the checks has a ';' and a '/' after its ':'
        // before any NUL, so the key's two bytes are both there.
        assert(reader.length >= 5 && reader.line[1] != '\0' && reader.line[2] != '\0');
        char key[3] = {reader.line[1], reader.line[2], '\0'};
        int row = row_of(key);
        if (row < 0)
            fail_entry(BAD_FIRST_CHARACTER, line_number, reader.line, reader.length, {key, 2});
        report_step(tracker.add_entry(row, offset), tracker, line_number, reader.line, reader.length);
        line_number += 1;
        offset += static_cast<std::int64_t>(reader.length);
        reader.reset();
    }
}

// Here rather than in main: a static there would need a thread-safe guard.
static EntryReader reader;
static RowTracker tracker;

int main(int argc, char** argv)
{
    console_start();
    bool with_report = parse_options(argc, argv);

    if (!open_entry_file(reader, DICTIONARY_FILE_NAME)) {
        out_text(DICTIONARY_CANNOT_OPEN);
        end_run(RunEnd::Failure);
    }
    std::int64_t total = read_dictionary(reader, tracker);
    close_entry_file(reader);
    if (total >= INDEX_OFFSET_LIMIT) {
        out_text(DICTIONARY_TOO_LARGE);
        end_run(RunEnd::Failure);
    }
    warn_of_skipped_rows(tracker.finish(total));

    ReplaceResult written = write_index(tracker.records);
    if (written != ReplaceResult::Replaced) {
        out_text(written == ReplaceResult::CannotCreate ? INDEX_CANNOT_OPEN : INDEX_CANNOT_WRITE);
        end_run(RunEnd::Failure);
    }
    if (with_report)
        print_row_report(tracker.records, ROW_COUNT - 1, false);
    out_text(INDEX_CREATED);
    end_run(RunEnd::Success);
}
