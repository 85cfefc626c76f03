// The command line of zelkocheck:
//   zelkocheck [--max-errors N] [--type dic|def] [--room] [FILE...]
//   also -h, --help, --version, --; "-" is standard input
#pragma once

#include <iterator>

#include "dictionary_line.h"
#include "file_check.h"
#include "option_parse.h"
#include "translated.h"

inline constexpr int DEFAULT_MAX_ERRORS = 50;
inline constexpr const char* DEFAULT_FILE = DICTIONARY_FILE_NAME;  // the file dicrows reads

inline constexpr OptionRule ZELKOCHECK_OPTIONS[] = {
    {"--max-errors", N_("a number")}, {"--type", N_("dic or def")}, {"--room", nullptr}};
enum ZelkocheckOption { MAX_ERRORS, TYPE, ROOM };  // by the order of ZELKOCHECK_OPTIONS

inline constexpr CommandRules ZELKOCHECK_COMMAND = {
    "zelkocheck",
    N_("usage: zelkocheck [--max-errors N] [--type dic|def] [--room] [FILE...]\n"
       "Reports every problem of a dictionary or a keymap definition (a name ending\n"
       "in .def, or --type def) as FILE:LINE:COLUMN: error: TEXT; without FILE it\n"
       "checks zelko.dic; - reads standard input.\n"
       "  --max-errors N  report at most N errors of a file (default 50, 0: no limit)\n"
       "  --type T        every FILE is a dictionary (dic) or a definition (def)\n"
       "  --room          a note at each row near its limit, not one for them all\n"
       "  -h, --help      print this text\n"
       "  --version       print the version\n"),
    ZELKOCHECK_OPTIONS,
    static_cast<int>(std::size(ZELKOCHECK_OPTIONS)),
    0,
    nullptr,
    ANY_NUMBER,
    true,
};

struct CommandLine {
    ParsedLine parsed;                    // the files are its operands
    int max_errors = DEFAULT_MAX_ERRORS;  // 0: no limit
    bool typed = false;                   // --type was given: every file is of kind
    FileKind kind = FileKind::Dictionary;
    bool room_each = false;               // --room: a note at each row near its limit
};

// Reads the options, anywhere among the files, by ZELKOCHECK_COMMAND;
// --max-errors takes a count and --type dic or def. Wrong writes the
// problem into problem. argv must hold argc arguments.
CommandLine read_command_line(int argc, char** argv, Problem problem);

// The kind of the file name: --type's if given, else a definition for a
// name ending in .def, a dictionary for any other.
FileKind kind_of_file(const CommandLine& line, const char* name);
