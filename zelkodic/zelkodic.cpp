// zelkodic: makes one dictionary that dicrows accepts from the word lists
// people have, and keeps each row within its limit.
//
// Exit status: 0 when the dictionary was written (or, with --stats,
// could be), 1 when it was refused and nothing was written, 2 for a
// wrong command line or a file that cannot be read.
#include <cstdio>
#include <new>
#include <string>
#include <unistd.h>

#include "dictionary_make.h"
#include "dictionary_output.h"
#include "program_signals.h"
#include "row_stats.h"
#include "run_end.h"
#include "run_messages.h"
#include "run_report.h"
#include "source_intake.h"
#include "system_io.h"
#include "translation.h"
#include "zelkodic_command.h"
#include "zelkodic_say.h"

namespace {

enum Status { WRITTEN = 0, REFUSED = 1, TROUBLE = USAGE_STATUS };

const char* const PROGRAM = ZELKODIC_COMMAND.program;

// Ends the run when memory runs out (operator new's handler, and that of
// the store's mappings), with what standard error holds and a message.
// No file is replaced: the temporary ones begun are removed.
[[noreturn]] void end_out_of_memory()
{
    remove_begun_files();
    std::fflush(stderr);
    // Put together without the heap, which has run out.
    char said[128];
    int size = std::snprintf(said, sizeof said, "%s: %s\n", PROGRAM, message_format(ZelkodicMessage::OutOfMemory));
    [[maybe_unused]] bool written = write_all(2, said, static_cast<std::size_t>(size));
    _exit(TROUBLE);
}

// Shows each row's entries, bytes and room on standard output: the
// status is WRITTEN when every row is within its limit.
int show_stats(const MadeDictionary& made)
{
    std::string stats = row_stats(made);
    std::fwrite(stats.data(), 1, stats.size(), stdout);
    return rows_over_limit(made).empty() ? WRITTEN : REFUSED;
}

// Says the summary of a run that wrote the dictionary of plan.
void say_summary(const EntryStore& store, const DictionaryPlan& plan, const MadeDictionary& made,
                 const Totals& totals, const Removed& removed, bool skip)
{
    HeaderKinds kinds = kept_header_kinds(store, plan);
    RunCounts counts{totals.counts, skip, removed, kinds.okuri_ari, kinds.affix, kinds.numeric};
    std::fputs(summary_lines(PROGRAM, made, counts).c_str(), stderr);
}

}  // namespace

int main(int argc, char** argv)
{
    start_translation();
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

    EntryStore store, removals;
    Totals totals;
    if (int status = take_sources(line, argv, store, removals, totals); status != WRITTEN)
        return finish_run(PROGRAM, status, TROUBLE);
    Removed removed = remove_pairs(store, removals);
    drop_lookup_tables(store);
    drop_lookup_tables(removals);
    // A dictionary written to files (the common case) is written to them
    // by pieces, as it is made, instead of held whole first.
    bool streamed = parsed.given[OUTPUT] && !line.utf8_output && !parsed.given[STATS];
    MadeDictionary made;
    DictionaryPlan plan = plan_dictionary(store, parsed.given[FIT], made);
    if (!streamed)
        hold_dictionary(store, plan, made);
    if (parsed.given[STATS])
        return finish_run(PROGRAM, show_stats(made), TROUBLE);
    if (!say_refusals(made, plan, totals.counts))
        return finish_run(PROGRAM, REFUSED, TROUBLE);
    const char* dropped = parsed.given[FIT] ? parsed.value[DROPPED] : nullptr;
    Written written = streamed ? write_streamed(store, plan, made, parsed.value[OUTPUT], dropped)
                               : write_whole(made, line.utf8_output, parsed.value[OUTPUT], dropped);
    if (!say_written(written))
        return finish_run(PROGRAM, REFUSED, TROUBLE);
    say_left_out(made);
    say_summary(store, plan, made, totals, removed, parsed.given[SKIP]);
    return finish_run(PROGRAM, WRITTEN, TROUBLE, written.write_error);
}
