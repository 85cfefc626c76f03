// dicrows: checks the dictionary "zelko.dic" in the current directory and
// writes its row index "zelko.idx"; with -m it also prints the row report.
//
// The dictionary pass returns what it found of each step; this file turns
// that into messages, and main alone ends the run.
#include <cstdint>
#include <cstring>

#include "console.h"
#include "dicrows_messages.h"
#include "dictionary_pass.h"
#include "entry_messages.h"
#include "fatal_report.h"
#include "index_file.h"
#include "kana_rows.h"
#include "replace_file.h"
#include "row_report.h"

enum class Options { Plain, WithReport, Wrong };

// -m, or nothing; any other first argument is wrong.
static Options parse_options(int argc, char** argv)
{
    if (argc < 2)
        return Options::Plain;
    if (std::strcmp(argv[1], "-m") == 0)
        return Options::WithReport;
    return Options::Wrong;
}

static void warn_of_skipped_rows(const RowStep& step)
{
    for (int row = step.first_skipped; row < step.first_skipped + step.skipped; ++row)
        out_format(ROW_MISSING, KANA_ROWS[row]);
}

// The fatal report of a line the reader or the judge refused.
static void report_refused(const DictionaryStep& step, long line_number)
{
    switch (step.read) {
    case LineRead::NoLineBreak:
        print_fatal_report(ENTRY_NO_LINE_BREAK, line_number, step.bytes, step.size);
        return;
    case LineRead::Overflow:
        print_fatal_report(ENTRY_LINE_OVERFLOW, line_number, step.bytes, step.size);
        return;
    default:
        break;
    }
    if (step.judged.rule != SyntaxRule::None)
        print_fatal_report(syntax_rule_message(step.judged.rule), line_number, step.bytes, step.size);
    else
        print_fatal_report(BAD_FIRST_CHARACTER, line_number, step.bytes, step.size, {step.bytes + 1, 2});
}

// Prints what one step found. False if the run ends there as a failure;
// true (done set at the end of the input) if it goes on.
static bool report_step(const DictionaryStep& step, const DictionaryPass& pass, bool& done)
{
    switch (step.kind) {
    case DictionaryStep::Kind::Taken:
        if (!step.proven)
            warn_of_skipped_rows(step.row);
        return true;
    case DictionaryStep::Kind::End:
        done = true;
        return true;
    case DictionaryStep::Kind::ReadError:
        out_text(DICTIONARY_CANNOT_READ);
        return false;
    case DictionaryStep::Kind::Refused:
        report_refused(step, pass.lines);
        return false;
    case DictionaryStep::Kind::RowGoesBack:
        out_text(ORDER_BANNER);
        print_entry_line(pass.lines, step.bytes, step.size);
        return false;
    case DictionaryStep::Kind::RowTooLarge:
        // The size is checked before rows are skipped: no warnings here.
        print_row_report(pass.tracker.records, step.row.row, true);
        out_format(ROW_OVERFLOW, KANA_ROWS[step.row.row], static_cast<long>(step.row.excess));
        return false;
    }
    return false;
}

// Here rather than in main: a static there would need a thread-safe guard.
static DictionaryPass pass;

int main(int argc, char** argv)
{
    console_start();
    Options options = parse_options(argc, argv);
    if (options == Options::Wrong) {
        out_format(ILLEGAL_OPTION, argv[1]);
        out_text(USAGE);
        end_run(RunEnd::Failure);
    }

    if (!start_dictionary_pass(pass, DICTIONARY_FILE_NAME)) {
        out_text(DICTIONARY_CANNOT_OPEN);
        end_run(RunEnd::Failure);
    }
    for (bool done = false; !done;) {
        if (!report_step(dictionary_step(pass), pass, done))
            end_run(RunEnd::Failure);
    }
    if (pass.offset >= INDEX_OFFSET_LIMIT) {
        out_text(DICTIONARY_TOO_LARGE);
        end_run(RunEnd::Failure);
    }
    warn_of_skipped_rows(finish_dictionary_pass(pass));

    ReplaceResult written = write_index(pass.tracker.records);
    if (written != ReplaceResult::Replaced) {
        out_text(written == ReplaceResult::CannotCreate ? INDEX_CANNOT_OPEN : INDEX_CANNOT_WRITE);
        end_run(RunEnd::Failure);
    }
    if (options == Options::WithReport)
        print_row_report(pass.tracker.records, ROW_COUNT - 1, false);
    out_text(INDEX_CREATED);
    end_run(RunEnd::Success);
}
