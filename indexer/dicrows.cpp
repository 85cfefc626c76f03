// dicrows: checks the dictionary "zelko.dic" in the current directory and
// writes its row index "zelko.idx"; with -m it also prints the row report.
#include <cstdint>
#include <cstring>

#include "console.h"
#include "dicrows_messages.h"
#include "entry_reader.h"
#include "fatal_report.h"
#include "index_file.h"
#include "kana_rows.h"
#include "replace_file.h"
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

// Reads every entry into the tracker; returns the total length of the
// accepted lines.
static std::int64_t read_dictionary(EntryReader& reader, RowTracker& tracker)
{
    long line_number = 0;
    std::int64_t offset = 0;
    for (;;) {
        LineRead read = reader.read_line(line_number);
        if (read == LineRead::End)
            return offset;
        if (read == LineRead::ReadError) {
            out_text(DICTIONARY_CANNOT_READ);
            end_run(RunEnd::Failure);
        }
        check_header_syntax(reader.line, reader.length, line_number, DICTIONARY_RULES);
        // The lines that pass the checks have two bytes before any NUL after ':'.
        char key[3] = {reader.line[1], reader.line[2], '\0'};
        int row = row_of(key);
        if (row < 0)
            fail_entry(BAD_FIRST_CHARACTER, line_number, reader.line, key);
        tracker.add_entry(row, offset, line_number, reader.line);
        line_number += 1;
        offset += static_cast<std::int64_t>(reader.length);
        reader.reset();
    }
}

int main(int argc, char** argv)
{
    console_start();
    bool with_report = parse_options(argc, argv);

    static EntryReader reader;
    static RowTracker tracker;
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
    tracker.finish(total);

    fail_unless_replaced(write_index(tracker.records), INDEX_CANNOT_OPEN, INDEX_CANNOT_WRITE);
    if (with_report)
        print_row_report(tracker.records, ROW_COUNT - 1, false);
    out_text(INDEX_CREATED);
    end_run(RunEnd::Success);
}
