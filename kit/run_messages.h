// The lines a program's main prints about its command line and its files.
#pragma once

#include "option_parse.h"

// For a command line that asks for no run: Help prints the usage and
// Version the line "PROGRAM (zelko tools) VERSION" on standard output;
// Wrong prints "PROGRAM: PROBLEM" and the usage on standard error. Returns
// the exit status, 0 or USAGE_STATUS. action must not be Run.
int answer_command_line(const CommandRules& rules, LineAction action, const char* problem);

// The first step of a program's main: the signals set (program_signals.h)
// and the command line read by rules. True, with line filled, when the
// program is to run; false, with status the exit status to return, when
// the run ends here: help, the version or a wrong command line, answered as
// answer_command_line does, and standard output finished (a lost write
// gives lost_status).
bool start_program(int argc, char** argv, const CommandRules& rules, int lost_status, ParsedLine& line, int& status);

// Prints "PROGRAM: FILE: PROBLEM" on standard error, after what standard
// output holds, so that the two keep their order on a terminal.
void say_file_problem(const char* program, const char* file, const char* problem);

// Prints "FILE:LINE:COLUMN: SEVERITY: " and the formatted text on one line
// of standard error: the shape compilers use for what they say of a line
// of a file, which editors read.
void say_line_notice(const char* file, long line, long column, const char* severity, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
