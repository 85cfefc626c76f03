// The pass over one file: pieces from the line source, whole-file problems
// (a byte order mark, UTF-8, LF line ends, a Ctrl-Z), and each line handed
// to the dictionary or definition rules. Every piece's findings are
// printed before the next piece is read.
#include "file_check.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "clean_pass.h"
#include "definition_check.h"
#include "dictionary_check.h"
#include "line_source.h"
#include "output.h"
#include "report_print.h"
#include "system_io.h"
#include "text.h"

namespace {

// Whether the file reads as Shift-JIS: undecided until a line that is not
// ASCII shows it.
enum class Encoding { Undecided, ShiftJis };

struct Run {
    const char* path;
    FileKind kind;
    const char* program;  // the program whose rules apply
    int max_errors;
    FileOutcome outcome;
    Encoding encoding = Encoding::Undecided;
    bool stopped = false;        // the rest of the file is not checked
    bool too_many = false;       // stopped by max_errors
};

// The state is large, and there is one file at a time.
LineSource source;
DictionaryCheck dictionary;
DefinitionCheck definition;
Findings findings;

struct Verdict {
    bool refused = false;
    DictionaryLine entry;
    DefinitionVerdict definition;
};

// The piece's own verdict: a problem of reading, or the line's rules.
Verdict verdict_of(const Run& run, Piece piece)
{
    Verdict verdict;
    if (piece != Piece::Line) {
        verdict.refused = true;
        return verdict;
    }
    if (run.kind == FileKind::Dictionary) {
        verdict.entry = judge_dictionary_line(source.line, source.length);
        verdict.refused = verdict.entry.refused();
    } else {
        verdict.definition = definition_verdict(definition, source.line, source.length, source.line_number);
        verdict.refused = verdict.definition.refused();
    }
    return verdict;
}

// The piece's bytes without the line end (after End: the unfinished line
// that a Ctrl-Z cut off).
Where where_of(Piece piece, long column = 1)
{
    std::size_t text = piece == Piece::Line ? source.length - 2 : source.length;
    // The bytes of a line too long may end in the CR of its CR LF.
    if (piece == Piece::Overflow && text > 0 && source.line[text - 1] == '\r')
        text -= 1;
    return Where{source.line_number, column, source.line, text};
}

// A line the programs refuse that holds an LF without a CR is most likely
// one of a file with LF line ends: say so once, and split from here on at
// LF, so that the lines are checked one by one.
Piece split_lf_lines(Run& run, Piece piece, Verdict& verdict)
{
    Where where = where_of(piece, source.first_bare_lf + 1);
    where.text_length = static_cast<std::size_t>(source.first_bare_lf);
    add_finding(findings, Severity::Error, where, Message::LfLineEnds, run.program);
    piece = split_at_bare_lf(source);
    verdict = verdict_of(run, piece);
    return piece;
}

// Decides the encoding on the first line that is not ASCII. A file that
// reads as UTF-8 is not checked further once one of its lines is refused:
// every line of it would be.
void judge_encoding(Run& run, Piece piece, const Verdict& verdict)
{
    Where where = where_of(piece);
    long high = first_high_byte(where.text, where.text_length);
    if (high < 0)
        return;
    if (!reads_as_utf8(where.text, where.text_length)) {
        run.encoding = Encoding::ShiftJis;
        return;
    }
    if (verdict.refused) {
        where.column = high + 1;
        add_finding(findings, Severity::Error, where, Message::LooksLikeUtf8);
        run.stopped = true;
    }
}

// A NUL in the piece, which hides the rest of it from the rules.
void warn_of_nul(const Run& run, Piece piece)
{
    Where where = where_of(piece);
    if (const void* nul = std::memchr(where.text, '\0', where.text_length)) {
        where.column = static_cast<const char*>(nul) - where.text + 1;
        add_finding(findings, Severity::Warning, where, Message::NulByte, run.program);
    }
}

// A line too long: passed over up to its line end, then reported.
void report_overlong(Run& run)
{
    Where where = where_of(Piece::Overflow, static_cast<long>(LONGEST_LINE_TEXT) + 1);
    Skipped skipped = skip_overlong(source);
    add_finding(findings, Severity::Error, where, Message::LineTooLong, skipped.text_length, LONGEST_LINE_TEXT);
    if (skipped.bare_lf) {
        where.column = static_cast<long>(skipped.text_length) + 1;
        add_finding(findings, Severity::Error, where, Message::LfLineEnds, run.program);
    }
}

// Checks one piece that is not End or ReadError.
void check_piece(Run& run, Piece piece)
{
    Verdict verdict = verdict_of(run, piece);
    if (verdict.refused && !source.lf_mode && source.first_bare_lf >= 0)
        piece = split_lf_lines(run, piece, verdict);
    if (run.encoding == Encoding::Undecided) {
        judge_encoding(run, piece, verdict);
        if (run.stopped)
            return;
    }
    warn_of_nul(run, piece);

    Where where = where_of(piece);
    switch (piece) {
    case Piece::Overflow:
        report_overlong(run);
        return;
    case Piece::NoLineBreak:
        where.column = static_cast<long>(where.text_length) + 1;
        add_finding(findings, Severity::Error, where, Message::NoLineBreak);
        return;
    default:
        break;
    }
    if (run.kind == FileKind::Dictionary) {
        if (verdict.refused)
            report_entry(verdict.entry, where, source.length, findings);
        else
            take_entry(dictionary, verdict.entry.row, where, source.length, findings);
    } else if (verdict.refused) {
        report_definition(definition, verdict.definition, where, source.length, findings);
    }
}

// The end of the input: what a Ctrl-Z left unread, and the dictionary's
// rules of the whole file.
void check_end(Run& run)
{
    if (source.ctrl_z) {
        // The Ctrl-Z stands on the last line of the bytes before it.
        long before = source.last_bare_lf + 1;
        Where where{source.line_number + source.bare_lfs, static_cast<long>(source.length) - before + 1,
                    source.line + before, source.length - static_cast<std::size_t>(before)};
        if (source.length > 0)
            add_finding(findings, Severity::Warning, where, Message::CtrlZInLine, run.program);
        if (source.after_ctrl_z)
            add_finding(findings, Severity::Warning, where, Message::TextAfterCtrlZ, run.program);
    }
    if (run.kind == FileKind::Dictionary)
        finish_dictionary(dictionary, findings);
}

// Prints the piece's findings, and stops the file at max_errors errors.
void print_findings(Run& run)
{
    for (int i = 0; i < findings.count; ++i) {
        const Finding& finding = findings.item[i];
        print_finding(run.path, finding);
        if (finding.severity == Severity::Warning) {
            run.outcome.warnings += 1;
            continue;
        }
        run.outcome.errors += 1;
        if (run.max_errors > 0 && run.outcome.errors >= run.max_errors) {
            run.stopped = run.too_many = true;
            break;
        }
    }
    findings.count = 0;
}

// Every piece of the file, until its end, a read error or a stop.
void check_pieces(Run& run)
{
    bool first = true;
    while (!run.stopped) {
        Piece piece = next_piece(source);
        if (first && source.bom) {
            // The mark is part of the first line for the programs, which
            // refuse it, unless a Ctrl-Z cuts that line off unread.
            Severity severity = piece == Piece::End && source.ctrl_z ? Severity::Warning : Severity::Error;
            add_finding(findings, severity, where_of(piece), Message::ByteOrderMark, run.program);
        }
        first = false;
        if (piece == Piece::ReadError) {
            int error = errno;
            print_findings(run);
            say_error(Message::CannotRead, run.path, std::strerror(error));
            run.outcome.unreadable = true;
            return;
        }
        if (piece == Piece::End) {
            check_end(run);
            print_findings(run);
            return;
        }
        check_piece(run, piece);
        print_findings(run);
    }
}

}  // namespace

FileOutcome check_file(const char* path, FileKind kind, int max_errors)
{
    Run run{path, kind, kind == FileKind::Dictionary ? "dicrows" : "padgen", max_errors, {}};
    int fd = open_regular_file(path);
    if (fd < 0) {
        say_error(Message::CannotOpen, path, std::strerror(errno));
        run.outcome.unreadable = true;
        return run.outcome;
    }
    // The quick pass reads the file a first time, which only a regular
    // file can give again.
    struct stat info;
    bool rereadable = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    start_dictionary(dictionary);
    if (kind == FileKind::Dictionary && rereadable && take_clean_dictionary(path, dictionary)) {
        // Nothing but the end is left to report.
        finish_dictionary(dictionary, findings);
        print_findings(run);
    } else {
        start_lines(source, fd);
        start_dictionary(dictionary);
        start_definition(definition);
        check_pieces(run);
    }
    close(fd);
    if (run.too_many)
        print_stop(path, run.outcome.errors);
    if (run.outcome.errors + run.outcome.warnings > 0)
        print_summary(path, run.outcome.errors, run.outcome.warnings);
    return run.outcome;
}
