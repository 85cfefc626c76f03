// The command line of every program but dicrows and padgen: the options,
// each declared in its program's table, anywhere among the operands. Every
// such program also takes -h or --help, --version, and -- to end the
// options; "-" alone is an operand, standard input, and so is "".
#pragma once

#include "problem.h"

// One option of a program's table.
struct OptionRule {
    const char* name;        // as written: "-p", "--max-errors"
    const char* value_name;  // what its value is, for "NAME needs VALUE_NAME"; nullptr for a flag
    bool repeatable = false; // an option with a value that may be given more than once
};

inline constexpr int OPTIONS_MAX = 12;  // options in one table
inline constexpr int ANY_NUMBER = -1;   // as most_operands: no bound
inline constexpr int USAGE_STATUS = 2;  // the exit status of a wrong command line

// What a program takes on its command line. A long option with a value
// takes it as the next argument or after "=", a short one only as the next.
struct CommandRules {
    const char* program;  // in messages and the version line
    const char* usage;    // "usage: ...", with its final LF; more lines may follow
    const OptionRule* options;
    int option_count;           // at most OPTIONS_MAX
    int fewest_operands;
    const char* too_few;        // the problem when fewer operands are given
    int most_operands;          // or ANY_NUMBER
    bool one_standard_input;    // "-" may stand for only one of the operands
};

enum class LineAction {
    Run,      // the program does its work
    Help,     // -h or --help: the usage on standard output
    Version,  // --version
    Wrong,    // the problem says what is wrong
};

struct ParsedLine {
    LineAction action = LineAction::Run;
    // By the order of the table: whether each option was given, and its
    // value (the last one given of a repeatable option; nullptr for a flag).
    bool given[OPTIONS_MAX] = {};
    const char* value[OPTIONS_MAX] = {};
    // Run: the values of a repeatable option, in the order given, are
    // argv[first_value[i]] to argv[first_value[i] + value_count[i] - 1].
    int first_value[OPTIONS_MAX] = {};
    int value_count[OPTIONS_MAX] = {};
    // Run: the operands, in the order given, are argv[first_operand] to
    // argv[argc - 1].
    int first_operand = 0;
    int operand_count = 0;
};

// Reads argv[1] to argv[argc - 1] by rules, from left to right: the first
// of -h, --help, --version or a problem decides. A second value of an
// option that is not repeatable is a problem; a flag may be repeated. Run
// moves the values of the repeatable options and then the operands to the
// end of argv, where line points at them; the arguments before them are
// left in no order. Wrong writes the problem into problem. Prints nothing.
// argv must hold argc arguments.
ParsedLine parse_options(int argc, char** argv, const CommandRules& rules, Problem problem);

// Reads the value of an option that takes a count, such as --max-errors:
// decimal digits only, at most a thousand million. False, with count
// unchanged, for anything else.
bool read_count(const char* text, int* count);

// True for the name "-", which stands for standard input.
bool is_standard_input(const char* name);

// The name of a file in messages: "standard input" for "-".
const char* shown_name(const char* name);
