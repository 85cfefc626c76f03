/*
 * Prints what a program says about its command line and files. start_program parses the line and,
 * unless the program is to run, has it answered and standard output finished, leaving main a
 * status to return.
 */
#include "run_messages.h"

#include <cassert>
#include <cstdarg>
#include <cstdio>

#include "program_signals.h"
#include "run_end.h"
#include "translation.h"

int answer_command_line(const CommandRules& rules, LineAction action, const char* problem)
{
    switch (action) {
    case LineAction::Help:
        std::fputs(_(rules.usage), stdout);
        return 0;
    case LineAction::Version:
        std::printf("%s (zelko tools) %s\n", rules.program, ZELKO_VERSION);
        return 0;
    case LineAction::Wrong:
        std::fprintf(stderr, "%s: %s\n%s", rules.program, problem, _(rules.usage));
        return USAGE_STATUS;
    case LineAction::Run:
        break;
    }
    assert(!"a command line to run has no answer");
    return USAGE_STATUS;
}

bool start_program(int argc, char** argv, const CommandRules& rules, int lost_status, ParsedLine& line, int& status)
{
    // Comes before parsing, which already words its problems through the translation.
    start_translation();
    set_program_signals();
    char problem[PROBLEM_ROOM];
    line = parse_options(argc, argv, rules, Problem{problem, sizeof problem});
    if (line.action == LineAction::Run)
        return true;
    // The problem buffer is filled only for Wrong, the one action whose answer reads it.
    // finish_run comes after the answer, so help text that could not be written changes the
    // status.
    status = finish_run(rules.program, answer_command_line(rules, line.action, problem), lost_status);
    return false;
}

void say_file_problem(const char* program, const char* file, const char* problem)
{
    flush_standard_output();
    std::fprintf(stderr, "%s: %s: %s\n", program, file, problem);
}

// Does not flush standard output first, unlike say_file_problem.
void say_line_notice(const char* file, long line, long column, const char* severity, const char* format, ...)
{
    std::fprintf(stderr, "%s:%ld:%ld: %s: ", file, line, column, severity);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
}
