// The command line of kmpdump, idxdump, zelkolookup and zelkocheck: the
// options first, each declared in its program's table, then the operands.
// Every program also takes -h or --help, --version, and -- to end the
// options; "-" alone is an operand, standard input, and so is "".
#pragma once

#include "problem.h"

// One option of a program's table.
struct OptionRule {
    const char* name;        // as written: "-p", "--max-errors"
    const char* value_name;  // what its value is, for "NAME needs VALUE_NAME"; nullptr for a flag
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
    // By the order of the table: whether each option was given, and the
    // value of the last one given (nullptr for a flag).
    bool given[OPTIONS_MAX] = {};
    const char* value[OPTIONS_MAX] = {};
    // Run: the operands are argv[first_operand] to argv[argc - 1].
    int first_operand = 0;
    int operand_count = 0;
};

// Reads argv[1] to argv[argc - 1] by rules, from left to right: the first
// of -h, --help, --version or a problem decides. Wrong writes the problem
// into problem. Prints nothing. argv must hold argc arguments.
ParsedLine parse_options(int argc, char* const* argv, const CommandRules& rules, Problem problem);

// True for the name "-", which stands for standard input.
bool is_standard_input(const char* name);

// The name of a file in messages: "standard input" for "-".
const char* shown_name(const char* name);
