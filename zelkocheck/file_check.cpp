// The one pass over a file: pieces from the line source, whole-file
// problems (a byte order mark, UTF-8, LF line ends, a Ctrl-Z), and each
// line handed to the dictionary or definition rules. A definition's
// findings are printed piece by piece. A dictionary's runs of lines that
// the fast path proves are taken whole; its lines go into the segments of
// row_order.h, whose order is decided at the end, so its findings wait in
// a spool file and are printed merged with those of the rows, line by line.
#include "file_check.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "dictionary_end.h"
#include "finding_spool.h"
#include "line_check.h"
#include "line_source.h"
#include "option_parse.h"
#include "row_proof.h"
#include "row_order.h"
#include "sjis_pairs.h"
#include "output.h"
#include "proven_lines.h"
#include "repeat_check.h"
#include "report_print.h"
#include "system_io.h"
#include "text.h"
#include "translated.h"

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
    int row = -1;                // the row of the last entry taken, for the fast path
    int spooled_errors = 0;      // errors of the pass held in the spool
    bool fast = true;            // the fast path is on (ZELKO_FAST_PATH=off: a test hook, as for dicrows)
    bool room_each = false;      // a note at each row near its limit
};

// The state is large, and there is one file at a time.
LineSource source;
DefinitionCheck definition;
Findings findings;
SegmentStore segments;
FindingSpool spool;
RepeatTable repeats;

// The checks of the file's lines, on the state above.
LineCheck lines;

LineCut cut_of(Piece piece)
{
    return piece == Piece::Overflow      ? LineCut::TooLong
           : piece == Piece::NoLineBreak ? LineCut::NoLineBreak
                                         : LineCut::None;
}

// The piece's own verdict: a problem of reading, or the line's rules.
LineVerdict verdict_of(Piece piece)
{
    return line_verdict(lines, source.line, source.length, source.line_number, cut_of(piece));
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

// A line the programs refuse that holds an LF without a CR: one line that
// ends so (the piece ends in CR LF after its one LF) is that line's error,
// and the lines after it end at CR LF again; more are most likely a file
// with LF line ends: say so once, and split from here on at LF, so that
// the lines are checked one by one. Either quotes the line up to its LF.
Piece split_lf_lines(Run& run, Piece piece, LineVerdict& verdict)
{
    Where where = where_of(piece, source.first_bare_lf + 1);
    where.text_length = static_cast<std::size_t>(source.first_bare_lf);
    bool lone = piece == Piece::Line && source.bare_lfs == 1;
    add_finding(findings, Severity::Error, where, lone ? Message::LoneLf : Message::LfLineEnds, run.program);
    piece = split_at_bare_lf(source, lone);
    verdict = verdict_of(piece);
    return piece;
}

// Decides the encoding on the first line that is not ASCII. A file that
// reads as UTF-8 is not checked further once one of its lines is refused:
// every line of it would be.
void judge_encoding(Run& run, Piece piece, const LineVerdict& verdict)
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

// Checks one piece that is not End or ReadError: true if it was a
// dictionary entry, taken into the segments.
bool check_piece(Run& run, Piece piece)
{
    LineVerdict verdict = verdict_of(piece);
    if (verdict.refused && !source.lf_mode && source.first_bare_lf >= 0)
        piece = split_lf_lines(run, piece, verdict);
    if (run.encoding == Encoding::Undecided) {
        judge_encoding(run, piece, verdict);
        if (run.stopped)
            return false;
    }
    ReadLine read{where_of(piece), source.length, cut_of(piece), 0};
    // A line too long is passed over up to its line end, to be measured.
    Skipped skipped;
    if (piece == Piece::Overflow) {
        skipped = skip_overlong(source);
        read.whole_text = skipped.text_length;
    }
    LineTaken taken = line_check(lines, verdict, read, run.encoding == Encoding::ShiftJis);
    if (skipped.bare_lf) {
        Where where = read.where;
        where.column = static_cast<long>(skipped.text_length) + 1;
        add_finding(findings, Severity::Error, where, Message::LfLineEnds, run.program);
    }
    if (taken.row < 0)
        return false;
    add_lines(segments, taken.row, source.line_number, 1, source.consumed - source.piece_start,
              source.lf_mode || source.lone_lf);
    run.row = taken.row;
    return true;
}

void print_findings(Run& run);

// The repeats of the proven lines of row run.row, bytes of them at lines
// from line first: read a batch at a time, the slots of a batch asked for
// before any is looked at.
void take_proven_repeats(Run& run, const char* lines, std::size_t bytes, long first)
{
    const char* end = lines + bytes;
    ProvenLine batch[PROVEN_BATCH];
    for (const char* at = lines; at < end;) {
        if (!repeats_wanted(repeats, run.row)) {
            // The rest of the row is not compared: only its first line is named.
            [[maybe_unused]] std::size_t count = read_proven_lines(at, end, batch, 1, &at);
            assert(count == 1);
            report_repeats_passed(repeats, run.row, Where{first, 1, batch[0].text, batch[0].length}, findings);
            return;
        }
        std::size_t most = std::min<std::size_t>(PROVEN_BATCH, repeats.row_limit - repeats.row_entries[run.row]);
        std::size_t count = read_proven_lines(at, end, batch, most, &at);
        for (std::size_t i = 0; i < count; ++i)
            prefetch_entry_keys(repeats, run.row, batch[i].keys);
        for (std::size_t i = 0; i < count; ++i, ++first) {
            const ProvenLine& line = batch[i];
            Where where{first, 1, line.text, line.length};
            Repeat repeat = take_entry_keys(repeats, run.row, first, line.keys);
            if (line.may_repeat_word)
                report_repeated_word(where, findings);
            report_repeat(where, line.keys, repeat, findings);
        }
    }
}

// The proof of the lines of span cut before the first line that holds a
// pair with no character, which the reference path is to warn of.
RowProof without_no_character_pairs(const LineSpan& span, RowProof proof)
{
    long pair = first_no_character_pair(span.bytes, proof.bytes);
    if (pair < 0)
        return proof;
    const void* lf = memrchr(span.bytes, '\n', static_cast<std::size_t>(pair));
    std::size_t start = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - span.bytes) + 1 : 0;
    proof.bytes = start;
    proof.lines = std::count(span.bytes, span.bytes + start, '\n');
    proof.by_classes = false;
    return proof;
}

// The fast path: the runs of lines of the current row that it proves are
// taken whole from the block, as dicrows takes them. They are Shift-JIS
// entries, and hold nothing for any other rule to remark on.
void take_proven_lines(Run& run)
{
    while (run.row >= 0 && !run.stopped) {
        LineSpan span = whole_lines(source);
        if (span.size == 0)
            return;
        RowProof proof = without_no_character_pairs(span, prove_row_lines(span, run.row));
        if (proof.lines == 0)
            return;
        long first = source.next_line_number;
        take_proven_repeats(run, span.bytes, proof.bytes, first);
        skip_whole_lines(source, proof.bytes, proof.lines);
        add_lines(segments, run.row, first, proof.lines, proof.bytes, false);
        run.encoding = Encoding::ShiftJis;
        if (proof.bytes < span.size)
            return;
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
}

// Prints a finding, and stops the file at max_errors errors.
void print_one(Run& run, const Finding& finding)
{
    if (run.too_many)
        return;
    print_finding(run.path, finding);
    if (finding.severity == Severity::Note)
        return;
    if (finding.severity == Severity::Warning) {
        run.outcome.warnings += 1;
        return;
    }
    run.outcome.errors += 1;
    if (run.max_errors > 0 && run.outcome.errors >= run.max_errors)
        run.too_many = true;
}

// A dictionary's findings of the pass wait in the spool; those after its
// max_errors-th error could never be printed.
void spool_findings(Run& run)
{
    for (int i = 0; i < findings.count; ++i) {
        if (run.max_errors > 0 && run.spooled_errors >= run.max_errors)
            break;
        spool_finding(spool, findings.item[i]);
        run.spooled_errors += findings.item[i].severity == Severity::Error;
    }
    findings.count = 0;
}

// Prints the piece's findings, and stops the file at max_errors errors.
// In a file not known to be Shift-JIS, a line that reads as UTF-8 is
// shown as what it is.
void print_findings(Run& run)
{
    for (int i = 0; run.encoding != Encoding::ShiftJis && i < findings.count; ++i) {
        Finding& f = findings.item[i];
        f.shown_utf8 = f.shown_utf8 || (first_high_byte(f.shown, f.shown_length) >= 0 && reads_as_utf8(f.shown, f.shown_length));
    }
    if (run.kind == FileKind::Dictionary) {
        spool_findings(run);
        return;
    }
    // Handed on in the middle of a piece, the rest of it comes after the stop.
    if (run.too_many)
        findings.count = 0;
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

// A full array of findings in the middle of a piece, as a piece's.
void hand_on_findings(void* context, Findings&)
{
    print_findings(*static_cast<Run*>(context));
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
            Where where = where_of(piece);
            if (source.first_bare_lf >= 0)
                where.text_length = static_cast<std::size_t>(source.first_bare_lf);  // one line, as an editor has it
            add_finding(findings, severity, where, Message::ByteOrderMark, run.program);
        }
        first = false;
        if (piece == Piece::ReadError) {
            int error = errno;
            print_findings(run);
            if (run.kind == FileKind::Dictionary) {
                start_reading_spool(spool);
                for (const Finding* held; (held = peek_spooled(spool)); next_spooled(spool))
                    print_one(run, *held);
            }
            say_error(Message::CannotRead, run.path, std::strerror(error));
            run.outcome.unreadable = true;
            return;
        }
        if (piece == Piece::End) {
            check_end(run);
            print_findings(run);
            return;
        }
        bool taken = check_piece(run, piece);
        // Every piece has its place among the segments, so that their
        // bytes add up to each one's offset in the file.
        if (run.kind == FileKind::Dictionary && !taken)
            add_lines(segments, NOT_AN_ENTRY, source.line_number, 1, source.consumed - source.piece_start,
                      source.lf_mode || source.lone_lf);
        print_findings(run);
        if (run.kind == FileKind::Dictionary && run.fast) {
            take_proven_lines(run);
            print_findings(run);  // the next piece starts with room for all of its own
        }
    }
}

// The spooled findings of the pass and those of the rows, merged by line.
struct Merge {
    Run& run;
};

void take_row_finding(void* context, const Finding& finding)
{
    Run& run = static_cast<Merge*>(context)->run;
    const Finding* held;
    while (finding.line > 0 && (held = peek_spooled(spool)) && held->line > 0 && held->line <= finding.line) {
        print_one(run, *held);
        next_spooled(spool);
    }
    if (finding.line == 0) {
        while ((held = peek_spooled(spool))) {
            print_one(run, *held);
            next_spooled(spool);
        }
    }
    print_one(run, finding);
}

// The end of a dictionary: the order of its rows decided, and every
// finding printed.
void finish_dictionary_check(Run& run, int fd)
{
    start_reading_spool(spool);
    // A file in another encoding has no rows to speak of.
    if (!run.stopped) {
        decide_row_order(segments);
        Merge merge{run};
        report_rows(segments, LineReader{read_file_line, &fd}, source.bom, FindingSink{take_row_finding, &merge},
                    run.room_each);
    }
    while (const Finding* held = peek_spooled(spool)) {
        print_one(run, *held);
        next_spooled(spool);
    }
}


// Opens the file to check: standard input for "-". -1 if it cannot be
// opened (errno says why).
int open_input(const char* path)
{
    return is_standard_input(path) ? dup(STDIN_FILENO) : open_regular_file(path);
}

// A file saved as UTF-16, told by its first bytes, is said to be in one
// error: every line of it would be refused, and it is no text of lines for
// the rules. True if it is so (the error is printed).
bool is_utf16(Run& run)
{
    static unsigned char start[4096];
    ssize_t got = look_at_start(source.input, start, sizeof start);
    if (got <= 0)
        return false;
    Utf16Order order = utf16_order(start, static_cast<std::size_t>(got));
    if (order == Utf16Order::None)
        return false;
    bool mark = got >= 2 && (start[0] == 0xFF || start[0] == 0xFE) && (start[1] == 0xFF || start[1] == 0xFE);
    bool little = order == Utf16Order::LittleEndian;
    // With its mark iconv tells the order itself, and leaves the mark out.
    const char* from = mark ? "UTF-16" : little ? "UTF-16LE" : "UTF-16BE";
    Findings one;
    add_finding(one, Severity::Error, Where{}, Message::Utf16File,
                little ? _("little-endian") : _("big-endian"), from);
    print_one(run, one.item[0]);
    return true;
}

}  // namespace

FileOutcome check_file(const char* path, FileKind kind, int max_errors, bool room_each)
{
    const char* shown = shown_name(path);
    Run run{shown, kind, kind == FileKind::Dictionary ? "dicrows" : "padgen", max_errors, {}};
    const char* fast = std::getenv("ZELKO_FAST_PATH");
    run.fast = !fast || std::strcmp(fast, "off") != 0;
    run.room_each = room_each;
    int fd = open_input(path);
    if (fd < 0) {
        say_error(Message::CannotOpen, shown, std::strerror(errno));
        run.outcome.unreadable = true;
        return run.outcome;
    }
    if (!start_lines(source, fd)) {
        say_error(Message::CannotRead, shown, std::strerror(errno));
        close(fd);
        run.outcome.unreadable = true;
        return run.outcome;
    }
    if (is_utf16(run)) {
        end_lines(source);
        close(fd);
        print_summary(shown, run.outcome.errors, run.outcome.warnings);
        return run.outcome;
    }
    start_definition(definition);
    lines = LineCheck{kind, run.program, &definition, &repeats, &findings};
    clear_segments(segments);
    start_repeats(repeats);
    if (kind == FileKind::Dictionary && !open_spool(spool)) {
        say_error(Message::CannotRead, shown, std::strerror(errno));
        end_lines(source);
        close(fd);
        run.outcome.unreadable = true;
        return run.outcome;
    }
    findings.count = 0;
    findings.hand_on = hand_on_findings;
    findings.context = &run;
    check_pieces(run);
    if (kind == FileKind::Dictionary) {
        if (!run.outcome.unreadable)
            finish_dictionary_check(run, offsets_fd(source.input));
        close_spool(spool);
    }
    findings.hand_on = nullptr;
    findings.context = nullptr;
    end_lines(source);
    close(fd);
    if (run.too_many)
        print_stop(shown, run.outcome.errors);
    if (run.outcome.errors + run.outcome.warnings > 0)
        print_summary(shown, run.outcome.errors, run.outcome.warnings);
    return run.outcome;
}
