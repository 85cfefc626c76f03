// The command line of zelkocheck:
//   zelkocheck [--max-errors N] [FILE...]    also -h, --help, --version, --
#pragma once

#include <iterator>

#include "dictionary_line.h"
#include "file_check.h"
#include "option_parse.h"

inline constexpr int DEFAULT_MAX_ERRORS = 50;
inline constexpr const char* DEFAULT_FILE = DICTIONARY_FILE_NAME;  // the file dicrows reads

inline constexpr OptionRule ZELKOCHECK_OPTIONS[] = {{"--max-errors", "a number"}};
enum ZelkocheckOption { MAX_ERRORS };  // by the order of ZELKOCHECK_OPTIONS

inline constexpr CommandRules ZELKOCHECK_COMMAND = {
    "zelkocheck",
    "usage: zelkocheck [--max-errors N] [FILE...]\n"
    "Reports every problem of a dictionary (FILE.dic) or a keymap definition\n"
    "(FILE.def) as FILE:LINE:COLUMN: error: TEXT; without FILE it checks zelko.dic.\n"
    "  --max-errors N  stop checking a file after N errors (default 50, 0: no limit)\n"
    "  -h, --help      print this text\n"
    "  --version       print the version\n",
    ZELKOCHECK_OPTIONS,
    static_cast<int>(std::size(ZELKOCHECK_OPTIONS)),
    0,
    nullptr,
    ANY_NUMBER,
    false,
};

struct CommandLine {
    ParsedLine parsed;                    // the files are its operands
    int max_errors = DEFAULT_MAX_ERRORS;  // 0: no limit
};

// Reads the options, which stand before the files, by ZELKOCHECK_COMMAND;
// every file name must tell its kind and --max-errors take a count. Wrong
// writes the problem into problem. argv must hold argc arguments.
CommandLine read_command_line(int argc, char* const* argv, Problem problem);

// The kind a file name tells by its ending (.dic or .def); false for any other.
bool kind_of_name(const char* name, FileKind& kind);
