// zelkodic: makes one dictionary that dicrows accepts from the word lists
// people have, and keeps each row within its limit.
//
// Exit status: 0 when the dictionary was written (or, with --stats,
// could be), 1 when it was refused and nothing was written, 2 for a
// wrong command line or a file that cannot be read.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dictionary_make.h"
#include "index_format.h"
#include "program_signals.h"
#include "replace_file.h"
#include "row_stats.h"
#include "run_report.h"
#include "run_end.h"
#include "run_messages.h"
#include "source_file.h"
#include "source_read.h"
#include "system_io.h"
#include "zelkodic_command.h"
#include "translation.h"

namespace {

enum Status { WRITTEN = 0, REFUSED = 1, TROUBLE = USAGE_STATUS };

const char* const PROGRAM = ZELKODIC_COMMAND.program;

// What the sources held, over all of them.
struct Totals {
    SourceCounts counts;
    long errors = 0;    // notices that refuse the run
    long warnings = 0;  // notices of what --skip left out
};

void add_counts(SourceCounts& to, const SourceCounts& from)
{
    to.lines += from.lines;
    to.joined += from.joined;
    to.words += from.words;
    to.repeated += from.repeated;
    to.computed += from.computed;
    to.annotations += from.annotations;
    to.okuri_blocks += from.okuri_blocks;
    to.codes_changed += from.codes_changed;
    to.refused_entries += from.refused_entries;
    to.refused_words += from.refused_words;
}

// How the notices of a source are said, and what they came to.
struct NoticeTo {
    const char* name;    // the source, as shown
    bool skip;           // a warning of what is left out, else an error
    int max_errors;      // the notices shown at most; 0: no limit
    long shown = 0;
    long lines = 0;      // lines with a notice
    long last_line = 0;  // of the last notice
};

// Appends the size bytes of text at *at, moving *at past them.
void put_bytes(char** at, const char* text, std::size_t size)
{
    std::memcpy(*at, text, size);
    *at += size;
}

// Appends number (0 or more) in decimal at *at.
void put_decimal(char** at, long number)
{
    char digits[24];
    char* first = digits + sizeof digits;
    do {
        *--first = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    put_bytes(at, first, static_cast<std::size_t>(digits + sizeof digits - first));
}

// Says a notice of the source that context (a NoticeTo) names on standard
// error, which holds it in its buffer until the source is read.
void say_notice(void* context, const Notice& notice)
{
    NoticeTo& to = *static_cast<NoticeTo*>(context);
    // The notices come in the order of their lines.
    to.lines += notice.line != to.last_line ? 1 : 0;
    to.last_line = notice.line;
    if (to.max_errors > 0 && to.shown >= to.max_errors)
        return;
    to.shown += 1;
    // "NAME:LINE:COL: warning: TEXT; left out" (or "error: TEXT"), put
    // together by hand, as a format would: a source may have many.
    constexpr std::size_t NAME_ROOM = 4096;
    std::size_t name_size = std::strlen(to.name);
    std::size_t text_size = strnlen(notice.text, sizeof notice.text);
    if (name_size > NAME_ROOM || notice.line < 0 || notice.column < 0) {
        std::fprintf(stderr, "%s:%ld:%ld: %s: %.*s%s\n", to.name, notice.line, notice.column,
                     to.skip ? "warning" : "error", static_cast<int>(text_size), notice.text,
                     to.skip ? _("; left out") : "");
        return;
    }
    char said[NAME_ROOM + NOTICE_TEXT_ROOM + 96];
    char* at = said;
    put_bytes(&at, to.name, name_size);
    put_bytes(&at, ":", 1);
    put_decimal(&at, notice.line);
    put_bytes(&at, ":", 1);
    put_decimal(&at, notice.column);
    if (to.skip)
        put_bytes(&at, ": warning: ", 11);
    else
        put_bytes(&at, ": error: ", 9);
    put_bytes(&at, notice.text, text_size);
    if (to.skip) {
        const char* left_out = _("; left out");
        put_bytes(&at, left_out, strnlen(left_out, 64));
    }
    put_bytes(&at, "\n", 1);
    std::fwrite(said, 1, static_cast<std::size_t>(at - said), stderr);
}

// Reads one source into store, its bytes into bytes, as the command line
// asks: WRITTEN if it was read, else the status to end with. With --stats
// what cannot be written is a warning and the source is counted without it.
int take_source(const char* name, const ZelkodicLine& line, SourceBytes& bytes, EntryStore& store, Totals* totals)
{
    const GivenKind& given = line.given;
    bool stats = line.parsed.given[STATS];
    bool skip = line.parsed.given[SKIP] || stats;
    // One source in memory at a time, each in the memory of the one before
    // where it fits.
    bool opening = false;
    int error = read_whole_file(name, bytes, &opening);
    if (error != 0) {
        release_source(bytes);
        char problem[PROBLEM_ROOM];
        std::snprintf(problem, sizeof problem, opening ? _("cannot open: %s") : _("cannot read: %s"), std::strerror(error));
        say_file_problem(PROGRAM, shown_name(name), problem);
        return TROUBLE;
    }
    SourceKind kind = recognise_source(bytes.data, bytes.size, given);
    if (!kind.known) {
        release_source(bytes);
        say_file_problem(PROGRAM, shown_name(name), kind.reason);
        return REFUSED;
    }
    SourceCounts counts;
    // A list of removals says nothing: what cannot be written is in no dictionary anyway.
    NoticeTo to{shown_name(name), skip, line.max_errors};
    NoticeSink sink;
    if (totals != nullptr) {
        sink.say = say_notice;
        sink.context = &to;
    }
    read_source(kind, bytes.data, bytes.size, store, counts, sink);
    if (totals != nullptr) {
        std::fputs(hidden_notices_line(to.name, to.shown, sink.count - to.shown, skip).c_str(), stderr);
        if (stats)
            std::fputs(unwritable_line(PROGRAM, to.name, to.lines).c_str(), stderr);
    }
    std::fflush(stderr);
    if (totals == nullptr)
        return WRITTEN;
    (skip ? totals->warnings : totals->errors) += sink.count;
    add_counts(totals->counts, counts);
    return WRITTEN;
}

// The kinds of SKK headers kept as they stand.
struct HeaderKinds {
    long okuri_ari = 0;  // a reading that ends in a Latin letter after kana
    long affix = 0;      // with '>'
    long numeric = 0;    // with '#'
};

// The kinds of the headers that the dictionary of plan keeps.
HeaderKinds header_kinds(const EntryStore& store, const DictionaryPlan& plan)
{
    HeaderKinds kinds;
    for (std::size_t i = 0; i < store.entries.count; ++i) {
        const StoredEntry& entry = store.entries[i];
        std::string_view r = reading_of(store, entry);
        if (entry.word_count == 0 || plan.dropped[i])
            continue;
        if (okuri_ari_reading(r))
            kinds.okuri_ari += 1;
        if (affix_reading(r))
            kinds.affix += 1;
        if (r.find('#') != std::string_view::npos)
            kinds.numeric += 1;
    }
    return kinds;
}

// The UTF-8 form, with LF line ends, of a dictionary in Shift-JIS with CR LF.
bool to_utf8(const std::string& sjis, std::string& utf8)
{
    utf8.resize(sjis.size() * 2 + 16);
    std::size_t written = 0;
    std::size_t at = 0;
    while (at < sjis.size()) {
        std::size_t end = sjis.find("\r\n", at);
        if (end == std::string::npos)
            return false;
        Converted converted = convert_to_utf8(sjis.data() + at, end - at, utf8.data() + written, utf8.size() - written);
        if (converted.fault != TextFault::None)
            return false;
        written += converted.written;
        utf8[written++] = '\n';
        at = end + 2;
    }
    utf8.resize(written);
    return true;
}

// Says that the shared judge refused what zelkodic made, which it must not.
void say_judge_refused()
{
    std::fprintf(stderr, _("%s: internal error: the dictionary made fails the rules of its lines; nothing written\n"),
                 PROGRAM);
}

// Says why the file name was not replaced: result, and error (an errno).
void say_not_replaced(const char* name, ReplaceResult result, int error)
{
    char problem[PROBLEM_ROOM];
    std::snprintf(problem, sizeof problem,
                  result == ReplaceResult::CannotCreate ? _("cannot replace: %s") : _("cannot write: %s"), std::strerror(error));
    say_file_problem(PROGRAM, name, problem);
}

// Writes bytes to the file name, replacing it as dicrows replaces its
// index; says why not and returns false if it cannot.
bool write_file(const char* name, const std::string& bytes)
{
    ReplaceResult result = replace_file(name, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (result == ReplaceResult::Replaced)
        return true;
    say_not_replaced(name, result, errno);
    return false;
}

// Where the lines of one of the files written by pieces go: judged, and
// written to file (none for the dropped entries of a run without --fit,
// which has none).
struct PieceTo {
    ReplacingFile* file;
    PieceJudge judge;
};

void take_piece(void* context, const char* bytes, std::size_t size)
{
    PieceTo& to = *static_cast<PieceTo*>(context);
    judge_piece(to.judge, bytes, size);
    if (to.file != nullptr)
        write_replacing(to.file, bytes, size);
}

enum class Streamed { Written, Refused, NotBegun };

// Writes the dictionary of plan to the file output and, with fit, its
// dropped entries to the file dropped, as they are made, each replaced
// as write_file replaces it and with the same messages, in the same
// order, the judge seeing every line before either is renamed. NotBegun,
// with nothing said or changed, if a temporary file cannot be made: the
// caller writes them whole, which says why.
Streamed write_streamed(const EntryStore& store, const DictionaryPlan& plan, MadeDictionary& made,
                        const char* output, const char* dropped, bool fit)
{
    static ReplacingFile output_file, dropped_file;
    HeldSignals held;
    hold_ending_signals(&held);
    bool dropped_begun = fit && begin_replacing(dropped, &dropped_file) == ReplaceResult::Replaced;
    if ((fit && !dropped_begun) || begin_replacing(output, &output_file) != ReplaceResult::Replaced) {
        if (dropped_begun)
            finish_replacing(&dropped_file, held, false);
        release_ending_signals(held);
        return Streamed::NotBegun;
    }
    PieceTo kept_to{&output_file, {}};
    kept_to.judge.limited = true;
    PieceTo dropped_to{fit ? &dropped_file : nullptr, {}};
    write_dictionary(store, plan, made, LineSink{take_piece, &kept_to}, LineSink{take_piece, &dropped_to});
    if (kept_to.judge.failed || dropped_to.judge.failed) {
        finish_replacing(&output_file, held, false);
        if (fit)
            finish_replacing(&dropped_file, held, false);
        release_ending_signals(held);
        say_judge_refused();
        return Streamed::Refused;
    }
    // The dropped entries first, as write_file writes them.
    const char* failed = nullptr;
    ReplaceResult result = ReplaceResult::Replaced;
    if (fit && (result = finish_replacing(&dropped_file, held, true)) != ReplaceResult::Replaced) {
        failed = dropped;
        int error = errno;
        finish_replacing(&output_file, held, false);
        errno = error;
    } else if ((result = finish_replacing(&output_file, held, true)) != ReplaceResult::Replaced) {
        failed = output;
    }
    int error = errno;
    release_ending_signals(held);
    if (failed == nullptr)
        return Streamed::Written;
    say_not_replaced(failed, result, error);
    return Streamed::Refused;
}

// Writes the dictionary made, held whole (in UTF-8 with utf8): its
// dropped entries to the file dropped (none for nullptr) first, then the
// dictionary to the file output, or to standard output for nullptr. What
// is written is what dicrows reads: the shared judge sees every line.
// False, said, if nothing may be written or a file cannot be replaced; a
// failed write of standard output is left in *write_error.
bool write_whole(MadeDictionary& made, bool utf8, const char* output, const char* dropped, int* write_error)
{
    if (!passes_the_judge(made.bytes, true) || !passes_the_judge(made.dropped, false)) {
        say_judge_refused();
        return false;
    }
    std::string dictionary, dropped_bytes;
    if (utf8) {
        if (!to_utf8(made.bytes, dictionary) || !to_utf8(made.dropped, dropped_bytes)) {
            std::fprintf(stderr, _("%s: internal error: the dictionary made does not convert to UTF-8\n"), PROGRAM);
            return false;
        }
    } else {
        dictionary.swap(made.bytes);
        dropped_bytes.swap(made.dropped);
    }
    if (dropped != nullptr && !write_file(dropped, dropped_bytes))
        return false;
    if (output != nullptr)
        return write_file(output, dictionary);
    std::fflush(stderr);
    if (!write_all(1, dictionary.data(), dictionary.size()))
        *write_error = errno;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    start_translation();
    set_program_signals();
    // Standard error holds what it is given until flushed: after each
    // source, and before the dictionary goes to standard output.
    static char error_buffer[1 << 16];
    std::setvbuf(stderr, error_buffer, _IOFBF, sizeof error_buffer);
    char problem[PROBLEM_ROOM];
    ZelkodicLine line = read_zelkodic_line(argc, argv, Problem{problem, sizeof problem});
    const ParsedLine& parsed = line.parsed;
    if (parsed.action != LineAction::Run)
        return finish_run(PROGRAM, answer_command_line(ZELKODIC_COMMAND, parsed.action, problem), TROUBLE);
    bool skip = parsed.given[SKIP];
    bool fit = parsed.given[FIT];

    EntryStore store;
    Totals totals;
    SourceBytes bytes;
    int status = WRITTEN;
    for (int i = parsed.first_operand; i < argc && status != TROUBLE; ++i) {
        int taken = take_source(argv[i], line, bytes, store, &totals);
        status = taken > status ? taken : status;
    }
    EntryStore removals;
    for (std::size_t i = 0; i < line.removes.size() && status != TROUBLE; ++i) {
        int taken = take_source(line.removes[i], line, bytes, removals, nullptr);
        status = taken > status ? taken : status;
    }
    release_source(bytes);
    if (status != WRITTEN)
        return finish_run(PROGRAM, status, TROUBLE);
    if (totals.errors > 0) {
        std::fprintf(stderr,
                     P_("%s: %ld error; nothing written (--skip leaves out what cannot be written)\n",
                        "%s: %ld errors; nothing written (--skip leaves out what cannot be written)\n", totals.errors),
                     PROGRAM, totals.errors);
        return finish_run(PROGRAM, REFUSED, TROUBLE);
    }

    Removed removed = remove_pairs(store, removals);
    drop_lookup_tables(store);
    drop_lookup_tables(removals);
    // A dictionary written to files (the common case) is written to them
    // by pieces, as it is made, instead of held whole first.
    bool streamed = parsed.given[OUTPUT] && !line.utf8_output && !parsed.given[STATS];
    MadeDictionary made;
    DictionaryPlan plan = plan_dictionary(store, fit, made);
    if (!streamed)
        hold_dictionary(store, plan, made);
    HeaderKinds kinds = header_kinds(store, plan);
    std::vector<int> over = rows_over_limit(made);

    if (parsed.given[STATS]) {
        std::string stats = row_stats(made);
        std::fwrite(stats.data(), 1, stats.size(), stdout);
        return finish_run(PROGRAM, over.empty() ? WRITTEN : REFUSED, TROUBLE);
    }
    for (int row : over) {
        std::fprintf(stderr, _("%s: row %s holds %lld bytes, %lld over its limit of %lld (--fit keeps what fits)\n"),
                     PROGRAM, row_head(row).c_str(), static_cast<long long>(made.rows[row].bytes),
                     static_cast<long long>(made.rows[row].bytes - ROW_SIZE_LIMIT),
                     static_cast<long long>(ROW_SIZE_LIMIT));
    }
    if (!over.empty()) {
        std::fprintf(stderr, _("%s: nothing written\n"), PROGRAM);
        return finish_run(PROGRAM, REFUSED, TROUBLE);
    }
    std::size_t dictionary_bytes = static_cast<std::size_t>(plan.kept_bytes);
    if (static_cast<std::int64_t>(dictionary_bytes) > INDEX_OFFSET_LIMIT) {
        std::fprintf(stderr, _("%s: the dictionary would hold %zu bytes; an index describes at most %lld; nothing written\n"),
                     PROGRAM, dictionary_bytes, static_cast<long long>(INDEX_OFFSET_LIMIT));
        return finish_run(PROGRAM, REFUSED, TROUBLE);
    }
    if (streamed) {
        Streamed written = write_streamed(store, plan, made, parsed.value[OUTPUT], parsed.value[DROPPED], fit);
        if (written == Streamed::Refused)
            return finish_run(PROGRAM, REFUSED, TROUBLE);
        // Without a temporary file, the whole path says why.
        streamed = written == Streamed::Written;
        if (!streamed)
            hold_dictionary(store, plan, made);
    }
    int write_error = 0;
    if (!streamed && !write_whole(made, line.utf8_output, parsed.given[OUTPUT] ? parsed.value[OUTPUT] : nullptr,
                                  fit ? parsed.value[DROPPED] : nullptr, &write_error))
        return finish_run(PROGRAM, REFUSED, TROUBLE);

    for (int row = 0; row < ROW_COUNT; ++row) {
        const RowFill& fill = made.rows[row];
        if (fill.dropped_entries == 0)
            continue;
        char entries[64], words[64];
        std::snprintf(entries, sizeof entries, P_("%ld entry", "%ld entries", fill.dropped_entries), fill.dropped_entries);
        std::snprintf(words, sizeof words, P_("%ld word", "%ld words", fill.dropped_words), fill.dropped_words);
        std::fprintf(stderr, _("%s: row %s: %s with %s left out to fit %lld bytes\n"), PROGRAM, row_head(row).c_str(),
                     entries, words, static_cast<long long>(ROW_SIZE_LIMIT));
    }
    RunCounts counts{totals.counts, skip, removed, kinds.okuri_ari, kinds.affix, kinds.numeric};
    std::fputs(summary_lines(PROGRAM, made, counts).c_str(), stderr);
    return finish_run(PROGRAM, WRITTEN, TROUBLE, write_error);
}
