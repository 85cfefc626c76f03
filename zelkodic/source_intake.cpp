#include "source_intake.h"

#include <cstring>

#include "run_messages.h"
#include "run_report.h"
#include "source_file.h"
#include "zelkodic_say.h"

namespace {

enum Status { TAKEN = 0, REFUSED = 1, TROUBLE = USAGE_STATUS };

// How the notices of a source are said, and what they came to.
struct NoticeTo {
    const char* name;    // the source, as shown
    bool skip;           // a warning of what is left out, else an error
    int max_errors;      // the notices shown at most; 0: no limit
    long shown = 0;
    long lines = 0;      // lines with a notice
    long last_line = 0;  // of the last notice
};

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
    int text_size = static_cast<int>(strnlen(notice.text, sizeof notice.text));
    say_line_notice(to.name, notice.line, notice.column, to.skip ? "warning" : "error",
                    message_format(to.skip ? ZelkodicMessage::LeftOut : ZelkodicMessage::NotWritten), text_size,
                    notice.text);
}

// Reads one source into store, its bytes into bytes, as the command line
// asks: TAKEN if it was read, else the status to end with. With --stats
// what cannot be written is a warning and the source is counted without it.
// Its notices are said and counted in totals, and, unless it is a list of
// removals, its counts.
int take_source(const char* name, const ZelkodicLine& line, SourceBytes& bytes, EntryStore& store, Totals& totals,
                bool removals)
{
    bool stats = line.parsed.given[STATS];
    bool skip = line.parsed.given[SKIP] || stats;
    // One source in memory at a time, each in the memory of the one before
    // where it fits.
    bool opening = false;
    int error = read_whole_file(name, bytes, &opening);
    if (error != 0) {
        release_source(bytes);
        say_of_file(shown_name(name), opening ? ZelkodicMessage::CannotOpen : ZelkodicMessage::CannotRead,
                    std::strerror(error));
        return TROUBLE;
    }
    SourceKind kind = recognise_source(bytes.data, bytes.size, line.given);
    if (!kind.known) {
        release_source(bytes);
        say_file_problem(ZELKODIC_COMMAND.program, shown_name(name), kind.reason);
        return REFUSED;
    }
    // A line of removals that cannot be read would leave its words in.
    NoticeTo to{shown_name(name), skip, line.max_errors};
    NoticeSink sink;
    sink.say = say_notice;
    sink.context = &to;
    SourceCounts uncounted;
    read_source(kind, bytes.data, bytes.size, store, removals ? uncounted : totals.counts, sink);
    std::fputs(hidden_notices_line(to.name, to.shown, sink.count - to.shown, skip).c_str(), stderr);
    if (stats && !removals)
        std::fputs(unwritable_line(ZELKODIC_COMMAND.program, to.name, to.lines).c_str(), stderr);
    std::fflush(stderr);
    (skip ? totals.warnings : totals.errors) += sink.count;
    return TAKEN;
}

}  // namespace

int take_sources(const ZelkodicLine& line, char** argv, EntryStore& store, EntryStore& removals, Totals& totals)
{
    const ParsedLine& parsed = line.parsed;
    SourceBytes bytes;
    int status = TAKEN;
    for (int i = parsed.first_operand; i < parsed.first_operand + parsed.operand_count && status != TROUBLE; ++i) {
        int taken = take_source(argv[i], line, bytes, store, totals, false);
        status = taken > status ? taken : status;
    }
    for (std::size_t i = 0; i < line.removes.size() && status != TROUBLE; ++i) {
        int taken = take_source(line.removes[i], line, bytes, removals, totals, true);
        status = taken > status ? taken : status;
    }
    release_source(bytes);
    if (status != TAKEN)
        return status;
    if (totals.errors > 0) {
        say(totals.errors == 1 ? ZelkodicMessage::OneError : ZelkodicMessage::Errors, totals.errors);
        return REFUSED;
    }
    return TAKEN;
}
