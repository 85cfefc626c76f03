#include "zelkodic_command.h"

#include <cstring>
#include <strings.h>

#include "output_path.h"

// The values of every --remove before the operands: the parser keeps only
// the last value of an option, and this one may be given many times.
static std::vector<const char*> remove_values(int first_operand, char* const* argv)
{
    std::vector<const char*> values;
    const char* name = ZELKODIC_OPTIONS[REMOVE].name;
    std::size_t length = std::strlen(name);
    for (int at = 1; at < first_operand; ++at) {
        const char* arg = argv[at];
        if (std::strcmp(arg, "--") == 0)
            break;
        if (std::strcmp(arg, name) == 0) {
            values.push_back(argv[++at]);
            continue;
        }
        if (std::strncmp(arg, name, length) == 0 && arg[length] == '=') {
            values.push_back(arg + length + 1);
            continue;
        }
        // The value of another option is passed over.
        for (const OptionRule& rule : ZELKODIC_OPTIONS) {
            if (rule.value_name != nullptr && std::strcmp(arg, rule.name) == 0) {
                ++at;
                break;
            }
        }
    }
    return values;
}

// The line refused with a problem already written.
static ZelkodicLine wrong(ZelkodicLine line)
{
    line.parsed.action = LineAction::Wrong;
    return line;
}

ZelkodicLine read_zelkodic_line(int argc, char* const* argv, Problem problem)
{
    ZelkodicLine line;
    line.parsed = parse_options(argc, argv, ZELKODIC_COMMAND, problem);
    if (line.parsed.action != LineAction::Run)
        return line;
    const ParsedLine& parsed = line.parsed;
    if (parsed.given[FROM]) {
        line.given.format_given = true;
        if (!format_of_name(parsed.value[FROM], &line.given.format)) {
            refuse(problem, "--from takes zelko, skk or tab, not \"%s\"", parsed.value[FROM]);
            return wrong(line);
        }
    }
    if (parsed.given[ENCODING]) {
        line.given.encoding_given = true;
        if (!encoding_of_name(parsed.value[ENCODING], &line.given.encoding)) {
            refuse(problem, "--encoding takes cp932, euc-jp, euc-jis-2004, utf-8 or utf-16, not \"%s\"",
                   parsed.value[ENCODING]);
            return wrong(line);
        }
    }
    if (parsed.given[TO]) {
        SourceEncoding to = SourceEncoding::Cp932;
        if (!encoding_of_name(parsed.value[TO], &to) ||
            (to != SourceEncoding::Utf8 && to != SourceEncoding::Cp932)) {
            refuse(problem, "--to takes utf-8 or cp932, not \"%s\"", parsed.value[TO]);
            return wrong(line);
        }
        line.utf8_output = to == SourceEncoding::Utf8;
    }
    // What --fit leaves out must go somewhere, but where nothing is written.
    if ((parsed.given[FIT] && !parsed.given[DROPPED] && !parsed.given[STATS]) ||
        (parsed.given[DROPPED] && !parsed.given[FIT])) {
        refuse(problem, parsed.given[FIT] ? "--fit needs --dropped FILE, where the entries left out go"
                                          : "--dropped goes with --fit");
        return wrong(line);
    }
    if (parsed.given[STATS] && parsed.given[OUTPUT]) {
        refuse(problem, "--stats writes no dictionary: -o has nothing to write");
        return wrong(line);
    }
    // Renamed one over the other, the entries left out would be lost.
    if (parsed.given[DROPPED] && parsed.given[OUTPUT] &&
        same_output_file(parsed.value[OUTPUT], parsed.value[DROPPED])) {
        refuse(problem, "-o and --dropped name the same file: \"%s\"", parsed.value[DROPPED]);
        return wrong(line);
    }
    line.removes = remove_values(parsed.first_operand, argv);
    for (const char* file : line.removes) {
        if (std::strcmp(file, "-") == 0) {
            refuse(problem, "--remove takes a file, not standard input");
            return wrong(line);
        }
    }
    return line;
}
