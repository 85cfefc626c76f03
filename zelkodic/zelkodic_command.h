// The command line of zelkodic, its options anywhere among the sources:
//   zelkodic [-o FILE] [options] SOURCE...    also -h, --help, --version, --
#pragma once

#include <iterator>
#include <vector>

#include "option_parse.h"
#include "source_kind.h"
#include "translated.h"

inline constexpr OptionRule ZELKODIC_OPTIONS[] = {
    {"-o", N_("FILE")},          {"--from", N_("FORMAT")}, {"--encoding", N_("NAME")}, {"--remove", N_("FILE"), true},
    {"--skip", nullptr},     {"--fit", nullptr},   {"--dropped", N_("FILE")},  {"--stats", nullptr},
    {"--to", N_("ENCODING")},    {"--max-errors", N_("N")},
};
// By the order of ZELKODIC_OPTIONS.
enum ZelkodicOption { OUTPUT, FROM, ENCODING, REMOVE, SKIP, FIT, DROPPED, STATS, TO, MAX_ERRORS };

inline constexpr int DEFAULT_MAX_ERRORS = 50;

inline constexpr CommandRules ZELKODIC_COMMAND = {
    "zelkodic",
    N_("usage: zelkodic [-o FILE] [options] SOURCE...\n"
       "Makes one dictionary (Shift-JIS, CR LF, in the order of the rows) from word lists:\n"
       "this format, SKK dictionaries or tab-separated lists, in CP932, EUC-JP,\n"
       "EUC-JIS-2004, UTF-8 or UTF-16; \"-\" is standard input. The options may stand\n"
       "anywhere among the sources; \"--\" ends them.\n"
       "  -o FILE           replace FILE once everything is read and checked\n"
       "                    (default: standard output)\n"
       "  --from FORMAT     read every SOURCE as zelko, skk or tab\n"
       "  --encoding NAME   read every SOURCE as cp932, euc-jp, euc-jis-2004, utf-8 or utf-16\n"
       "  --remove FILE     take the words of FILE's entries out (repeatable)\n"
       "  --skip            leave out what cannot be written, with a warning each\n"
       "  --fit             keep what fits in each row over its limit, by priority\n"
       "  --dropped FILE    with --fit: write the entries left out to FILE\n"
       "  --stats           write nothing; show each row's entries, bytes and room\n"
       "  --to utf-8        write UTF-8 with LF line ends instead\n"
       "  --max-errors N    show at most N errors (or warnings) of a source\n"
       "                    (default 50, 0: no limit)\n"
       "  -h, --help        print this text\n"
       "  --version         print the version\n"),
    ZELKODIC_OPTIONS,
    static_cast<int>(std::size(ZELKODIC_OPTIONS)),
    1,
    N_("no SOURCE given"),
    ANY_NUMBER,
    true,
};

struct ZelkodicLine {
    ParsedLine parsed;                 // the sources are its operands
    GivenKind given;                   // --from, --encoding
    bool utf8_output = false;          // --to utf-8
    int max_errors = DEFAULT_MAX_ERRORS;  // 0: no limit
    std::vector<const char*> removes;  // every --remove, in order
};

// Reads the command line by ZELKODIC_COMMAND and holds the options to
// each other: --fit and --dropped go together, --stats writes no file.
// Wrong writes the problem into problem. argv must hold argc arguments.
ZelkodicLine read_zelkodic_line(int argc, char** argv, Problem problem);
