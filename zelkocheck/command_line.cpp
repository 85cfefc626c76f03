/*
 * Turns the arguments of zelkocheck into a CommandLine. parse_options first applies the general
 * rules of ZELKOCHECK_COMMAND; the values of --max-errors and --type are checked after that, and
 * only for a line that is to run. kind_of_file later uses the result for each name.
 */
#include "command_line.h"

#include <cstring>

FileKind kind_of_file(const CommandLine& line, const char* name)
{
    if (line.typed)
        return line.kind;
    return kind_of_name(name);
}

CommandLine read_command_line(int argc, char** argv, Problem problem)
{
    CommandLine line;
    line.parsed = parse_options(argc, argv, ZELKOCHECK_COMMAND, problem);
    if (line.parsed.action != LineAction::Run)
        return line;
    line.room_each = line.parsed.given[ROOM];
    const char* count = line.parsed.value[MAX_ERRORS];
    // A null count means the option was not given and leaves the default; "--max-errors=" gives an
    // empty string, which is refused.
    if (count && !read_count(count, &line.max_errors)) {
        refuse(problem, _("%s takes a number from 0 up, not \"%s\""), ZELKOCHECK_OPTIONS[MAX_ERRORS].name, count);
        line.parsed.action = LineAction::Wrong;
        return line;
    }
    if (const char* type = line.parsed.value[TYPE]) {
        line.typed = true;
        if (std::strcmp(type, "dic") == 0) {
            line.kind = FileKind::Dictionary;
        } else if (std::strcmp(type, "def") == 0) {
            line.kind = FileKind::Definition;
        } else {
            refuse(problem, _("%s takes dic or def, not \"%s\""), ZELKOCHECK_OPTIONS[TYPE].name, type);
            line.parsed.action = LineAction::Wrong;
        }
    }
    return line;
}
