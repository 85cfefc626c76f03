// zelkodic: makes one dictionary that dicrows accepts from the word lists
// people have, and keeps each row within its limit.
//
// Exit status: 0 when the dictionary was written (or, with --stats,
// could be), 1 when it was refused and nothing was written, 2 for a
// wrong command line or a file that cannot be read.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "dictionary_make.h"
#include "dictionary_output.h"
#include "grown_array.h"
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
#include "text.h"
#include "zelkodic_command.h"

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
                     to.skip ? "; left out" : "");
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
    if (to.skip)
        put_bytes(&at, "; left out\n", 11);
    else
        put_bytes(&at, "\n", 1);
    std::fwrite(said, 1, static_cast<std::size_t>(at - said), stderr);
}

// Reads one source into store, its bytes into bytes, as the command line
// asks: WRITTEN if it was read, else the status to end with. With --stats
// what cannot be written is a warning and the source is counted without it.
// Its notices are said and counted in totals, and, unless it is a list of
// removals, its counts.
int take_source(const char* name, const ZelkodicLine& line, SourceBytes& bytes, EntryStore& store, Totals* totals,
                bool removals)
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
        std::snprintf(problem, sizeof problem, "%s: %s", opening ? "cannot open" : "cannot read", std::strerror(error));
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
    // A line of removals that cannot be read would leave its words in.
    NoticeTo to{shown_name(name), skip, line.max_errors};
    NoticeSink sink;
    sink.say = say_notice;
    sink.context = &to;
    read_source(kind, bytes.data, bytes.size, store, counts, sink);
    std::fputs(hidden_notices_line(to.name, to.shown, sink.count - to.shown, skip).c_str(), stderr);
    if (stats && !removals)
        std::fputs(unwritable_line(PROGRAM, to.name, to.lines).c_str(), stderr);
    std::fflush(stderr);
    (skip ? totals->warnings : totals->errors) += sink.count;
    if (!removals)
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

// Ends the run when memory runs out (operator new's handler, and that of
// the store's mappings), with what standard error holds and a message.
// No file is replaced: the temporary ones are renamed only at the end.
[[noreturn]] void end_out_of_memory()
{
    std::fflush(stderr);
    static const char SAID[] = "zelkodic: out of memory; nothing written\n";
    [[maybe_unused]] bool said = write_all(2, SAID, sizeof SAID - 1);
    _exit(TROUBLE);
}

// Says that the shared judge refused what zelkodic made, which it must not.
void say_judge_refused()
{
    std::fprintf(stderr, "%s: internal error: the dictionary made fails the rules of its lines; nothing written\n",
                 PROGRAM);
}

// Says why the file name was not replaced: result, and error (an errno).
void say_not_replaced(const char* name, ReplaceResult result, int error)
{
    char problem[PROBLEM_ROOM];
    std::snprintf(problem, sizeof problem, "%s: %s",
                  result == ReplaceResult::CannotCreate ? "cannot replace" : "cannot write", std::strerror(error));
    say_file_problem(PROGRAM, name, problem);
}

// Says why what was made was not written, if it was not: true if it was.
bool say_written(const Written& written)
{
    switch (written.kind) {
    case Written::Kind::Files:
        return true;
    case Written::Kind::JudgeRefused:
        say_judge_refused();
        return false;
    case Written::Kind::NotUtf8:
        std::fprintf(stderr, "%s: internal error: the dictionary made does not convert to UTF-8\n", PROGRAM);
        return false;
    case Written::Kind::NotReplaced:
        say_not_replaced(written.file, written.result, written.error);
        return false;
    case Written::Kind::OneReplaced: {
        char problem[PROBLEM_ROOM];
        std::snprintf(problem, sizeof problem, "cannot write: %s; %s is new, %s is as it was",
                      std::strerror(written.error), written.replaced, written.file);
        say_file_problem(PROGRAM, written.file, problem);
        return false;
    }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    set_program_signals();
    std::set_new_handler(end_out_of_memory);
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
        int taken = take_source(argv[i], line, bytes, store, &totals, false);
        status = taken > status ? taken : status;
    }
    EntryStore removals;
    for (std::size_t i = 0; i < line.removes.size() && status != TROUBLE; ++i) {
        int taken = take_source(line.removes[i], line, bytes, removals, &totals, true);
        status = taken > status ? taken : status;
    }
    release_source(bytes);
    if (status != WRITTEN)
        return finish_run(PROGRAM, status, TROUBLE);
    if (totals.errors > 0) {
        std::fprintf(stderr, "%s: %ld %s; nothing written (--skip leaves out what cannot be written)\n", PROGRAM,
                     totals.errors, totals.errors == 1 ? "error" : "errors");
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
        std::fprintf(stderr, "%s: row %s holds %lld bytes, %lld over its limit of %lld (--fit keeps what fits)\n",
                     PROGRAM, row_head(row).c_str(), static_cast<long long>(made.rows[row].bytes),
                     static_cast<long long>(made.rows[row].bytes - ROW_SIZE_LIMIT),
                     static_cast<long long>(ROW_SIZE_LIMIT));
    }
    if (!over.empty()) {
        std::fprintf(stderr, "%s: nothing written\n", PROGRAM);
        return finish_run(PROGRAM, REFUSED, TROUBLE);
    }
    std::size_t dictionary_bytes = static_cast<std::size_t>(plan.kept_bytes);
    if (static_cast<std::int64_t>(dictionary_bytes) > LARGEST_DICTIONARY) {
        std::fprintf(stderr,
                     "%s: the dictionary would hold %zu bytes; an index describes at most %lld bytes; nothing written\n",
                     PROGRAM, dictionary_bytes, static_cast<long long>(LARGEST_DICTIONARY));
        return finish_run(PROGRAM, REFUSED, TROUBLE);
    }
    // No entry is what sources of no entry line give; from entry lines it
    // comes of a misread or a mistake, and must replace no dictionary.
    long entry_lines = totals.counts.lines + totals.counts.refused_entries;
    if (plan.order.empty() && entry_lines > 0) {
        std::fprintf(stderr, "%s: no entry is left of the %ld entry %s read; nothing written\n", PROGRAM, entry_lines,
                     entry_lines == 1 ? "line" : "lines");
        return finish_run(PROGRAM, REFUSED, TROUBLE);
    }
    if (plan.order.empty())
        std::fprintf(stderr, "%s: the sources hold no entry line: the dictionary is empty\n", PROGRAM);
    const char* dropped = fit ? parsed.value[DROPPED] : nullptr;
    Written written;
    if (streamed) {
        written = write_streamed(store, plan, made, parsed.value[OUTPUT], dropped);
    } else {
        written = write_whole(made, line.utf8_output, parsed.given[OUTPUT] ? parsed.value[OUTPUT] : nullptr, dropped);
    }
    if (!say_written(written))
        return finish_run(PROGRAM, REFUSED, TROUBLE);
    int write_error = written.write_error;

    for (int row = 0; row < ROW_COUNT; ++row) {
        const RowFill& fill = made.rows[row];
        if (fill.dropped_entries == 0)
            continue;
        std::fprintf(stderr, "%s: row %s: %ld %s with %ld %s left out to fit %lld bytes\n", PROGRAM,
                     row_head(row).c_str(), fill.dropped_entries, fill.dropped_entries == 1 ? "entry" : "entries",
                     fill.dropped_words, fill.dropped_words == 1 ? "word" : "words",
                     static_cast<long long>(ROW_SIZE_LIMIT));
    }
    RunCounts counts{totals.counts, skip, removed, kinds.okuri_ari, kinds.affix, kinds.numeric};
    std::fputs(summary_lines(PROGRAM, made, counts).c_str(), stderr);
    return finish_run(PROGRAM, WRITTEN, TROUBLE, write_error);
}
