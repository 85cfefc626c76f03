/*
 * Compares a dictionary with its index in one pass, moving forward through the file and the row
 * ranges together. check_dictionary takes lines from the entry reader and hands each to
 * Walk::take_line, which judges its syntax, finds the range that its offset lies in and demands
 * that this range belong to the line's own row. When the input ends, Walk::finish makes sure that
 * no range is left over. The running summary doubles as the position: its bytes are the offset of
 * the next line. The first problem stops the walk.
 */
#include "dictionary_against_index.h"

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dictionary_line.h"
#include "entry_reader.h"
#include "problem.h"
#include "text.h"
#include "translation.h"

namespace {

// "row 64 (か)": a row's number and its head, for messages.
constexpr std::size_t ROW_LABEL_SIZE = 32;
void row_label(int row, char (&label)[ROW_LABEL_SIZE])
{
    char head[shown_size(2)];
    show_sjis(zelko_row_head(row), 2, head, Quoting::Escaped);
    std::snprintf(label, sizeof label, _("row %d (%s)"), row, head);
}

long long as_ll(std::int64_t n)
{
    // The messages print offsets with %lld, which needs a long long, while std::int64_t is a plain
    // long on some platforms.
    return static_cast<long long>(n);
}

// What a line that breaks a syntax rule (other than the leading colon,
// which take_line words as a line of no row) is refused for.
const char* broken_rule(SyntaxRule rule)
{
    // Without a default, a compiler that checks switches over enums can point out a rule added
    // later that has no text here.
    switch (rule) {
    case SyntaxRule::Tab:
        return _("it holds a TAB character");
    case SyntaxRule::InnerColon:
        return _("it holds a \":\" after its first byte");
    case SyntaxRule::NoHeaderSemicolon:
        return _("its header does not end in \";\" before the first \"/\"");
    case SyntaxRule::TwoSemicolons:
        return _("it holds a second \";\"");
    case SyntaxRule::EmptyWord:
        return _("it holds an empty word (\"//\")");
    case SyntaxRule::NoFinalSlash:
        return _("it does not end in \"/\" before its CR LF");
    case SyntaxRule::None:
    case SyntaxRule::NoLeadingColon:
    case SyntaxRule::WrongWordCount:  // no rule of a dictionary
        break;
    }
    assert(false && "a rule that take_line words or that a dictionary has not");
    return "";
}

// The walk over the lines, row range by row range.
struct Walk {
    const zelko_index* index;
    Problem problem;
    int range = 0;  // the row whose range holds the current offset
    DictionarySummary summary;

    // Moves range on to the row with entries whose range holds offset;
    // ROW_COUNT when offset lies after every range.
    void find_range(std::int64_t offset)
    {
        // A range excludes its end, and range only moves forward, so offsets must not decrease
        // from call to call. With row 1 ending at 22 and row 5 at 33, offset 22 leaves row 1,
        // passes the empty rows 2 to 4 and stops at row 5.
        while (range < ZELKO_ROW_COUNT &&
               (!zelko_index_row_has_entries(index, range) || offset >= zelko_index_row_end(index, range)))
            ++range;
    }

    // Checks one complete line of length bytes that starts at offset.
    bool take_line(std::int64_t offset, const char* line, std::size_t length)
    {
        long number = summary.lines + 1;
        DictionaryLine judged = judge_dictionary_line(line, length);
        // Syntax is judged before the row and the range, so a line that holds a TAB and also lies
        // in the wrong range is reported for the TAB.
        if (judged.rule != SyntaxRule::None && judged.rule != SyntaxRule::NoLeadingColon)
            return refuse(problem, _("line %ld (offset %lld) is no entry: %s"), number, as_ll(offset),
                          broken_rule(judged.rule));
        const int row = judged.row;
        if (judged.refused())
            return refuse(problem, _("line %ld (offset %lld) is no entry of any row: it does not begin with \":\" and a row head"),
                          number, as_ll(offset));
        char label[ROW_LABEL_SIZE];
        row_label(row, label);
        find_range(offset);
        if (range == ZELKO_ROW_COUNT)
            return refuse(problem, _("line %ld (offset %lld), an entry of %s, lies after the last row's range, which ends at offset %lld"),
                          number, as_ll(offset), label, as_ll(zelko_index_end(index)));
        std::int64_t holder_start = zelko_index_row_start(index, range);
        std::int64_t holder_end = zelko_index_row_end(index, range);
        if (row != range) {
            char holder_label[ROW_LABEL_SIZE];
            row_label(range, holder_label);
            return refuse(problem, _("line %ld (offset %lld) is an entry of %s, but lies in the range of %s, offsets %lld to %lld"),
                          number, as_ll(offset), label, holder_label, as_ll(holder_start), as_ll(holder_end));
        }
        std::int64_t end = offset + static_cast<std::int64_t>(length);
        // holder_end is the first offset after the range, so an equal end still fits: a line from
        // 11 to 22 fits a range that ends at 22, but not one that ends at 16.
        if (end > holder_end)
            return refuse(problem, _("line %ld (offsets %lld to %lld) crosses the end of the range of %s at offset %lld"),
                          number, as_ll(offset), as_ll(end), label, as_ll(holder_end));
        // Counted only after all checks have passed, so that after a refusal the summary covers
        // just the lines before the refused one.
        summary.lines += 1;
        summary.bytes = end;
        return true;
    }

    // After the last line: the ranges must not reach beyond it.
    bool finish()
    {
        // With 44 bytes taken and the last range ending at 44, this runs on to ZELKO_ROW_COUNT;
        // with only 33 taken it stops at the row whose range is not used up.
        find_range(summary.bytes);
        if (range < ZELKO_ROW_COUNT) {
            char label[ROW_LABEL_SIZE];
            row_label(range, label);
            return refuse(problem, _("the dictionary ends at offset %lld, inside the range of %s, offsets %lld to %lld"),
                          as_ll(summary.bytes), label, as_ll(zelko_index_row_start(index, range)),
                          as_ll(zelko_index_row_end(index, range)));
        }
        for (int row = 0; row < ZELKO_ROW_COUNT; ++row)
            summary.rows += zelko_index_row_has_entries(index, row) ? 1 : 0;
        return true;
    }
};

}  // namespace

bool check_dictionary(const char* path, const zelko_index* index, DictionarySummary& summary, Problem problem)
{
    // Being static, the reader is shared by all calls, so two calls must not overlap.
    static EntryReader reader;  // its block is too large for the stack
    // A file that does not open returns here, with the caller's summary left as it was.
    if (!open_entry_file(reader, path))
        return errno == EISDIR ? refuse_unreadable(problem, _("is a directory"))
                               : refuse_unreadable(problem, _("cannot open: %s"), std::strerror(errno));

    Walk walk{index, problem, 0, DictionarySummary{}};
    bool ok = true;
    for (bool reading = true; ok && reading;) {
        std::int64_t offset = walk.summary.bytes;
        long number = walk.summary.lines + 1;
        switch (reader.read_line()) {
        case LineRead::Line:
            ok = walk.take_line(offset, reader.line, reader.length);
            reader.reset();
            break;
        case LineRead::End:
            ok = walk.finish();
            reading = false;
            break;
        case LineRead::ReadError:
            ok = refuse_unreadable(problem, _("cannot read: %s"), std::strerror(errno));
            break;
        case LineRead::NoLineBreak:
            ok = refuse(problem, _("line %ld (offset %lld) has no CR LF: the file ends inside it"), number, as_ll(offset));
            break;
        case LineRead::Overflow:
            ok = refuse(problem, _("line %ld (offset %lld) is too long: an entry line holds at most %zu bytes before its CR LF"),
                        number, as_ll(offset), LONGEST_LINE_TEXT);
            break;
        }
    }
    close_entry_file(reader);
    // Copied after a refusal too; rows is then still 0, because finish counts them only once its
    // own check has passed.
    summary = walk.summary;
    return ok;
}
