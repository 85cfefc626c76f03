// zelkocheck: reports every problem of dictionaries and keymap definitions
// in one run, in the shape compilers use, and agrees with dicrows and
// padgen: a file has no error exactly when its program accepts it, and the
// first error is the one the program stops at.
//
// Exit status: 0 when no file has an error, 1 when one has, 2 when a file
// cannot be read, the report cannot be written or the command line is wrong.
#include "command_line.h"
#include "file_check.h"
#include "output.h"
#include "program_signals.h"
#include "run_end.h"
#include "run_messages.h"
#include "translation.h"

#include <cerrno>

enum Status { CLEAN = 0, ERRORS = 1, TROUBLE = USAGE_STATUS };

int main(int argc, char** argv)
{
    start_translation();
    set_program_signals();
    const char* program = ZELKOCHECK_COMMAND.program;
    char problem[PROBLEM_ROOM];
    CommandLine line = read_command_line(argc, argv, Problem{problem, sizeof problem});
    if (line.parsed.action != LineAction::Run)
        return finish_run(program, answer_command_line(ZELKOCHECK_COMMAND, line.parsed.action, problem), TROUBLE);

    const char* defaults[] = {DEFAULT_FILE};
    bool named = line.parsed.operand_count > 0;
    const char* const* files = named ? argv + line.parsed.first_operand : defaults;
    int count = named ? line.parsed.operand_count : 1;
    int status = CLEAN;
    for (int i = 0; i < count; ++i) {
        FileOutcome outcome = check_file(files[i], kind_of_file(line, files[i]), line.max_errors, line.room_each);
        if (outcome.unreadable)
            status = TROUBLE;
        else if (outcome.errors > 0 && status == CLEAN)
            status = ERRORS;
    }
    // The report is gathered and written without stdio.
    int write_error = flush_output() ? 0 : errno;
    return finish_run(program, status, TROUBLE, write_error);
}
