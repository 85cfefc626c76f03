#include "command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

// A count of errors: decimal digits only, within an int.
static bool read_count(const char* text, int& count)
{
    if (*text < '0' || *text > '9')
        return false;
    errno = 0;
    char* end;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || errno != 0 || value > 1000000000L)
        return false;
    count = static_cast<int>(value);
    return true;
}

bool kind_of_name(const char* name, FileKind& kind)
{
    std::size_t length = std::strlen(name);
    if (length < 4)
        return false;
    const char* ending = name + length - 4;
    if (std::strcmp(ending, ".dic") == 0)
        kind = FileKind::Dictionary;
    else if (std::strcmp(ending, ".def") == 0)
        kind = FileKind::Definition;
    else
        return false;
    return true;
}

CommandLine read_command_line(int argc, char* const* argv, Problem problem)
{
    CommandLine line;
    line.parsed = parse_options(argc, argv, ZELKOCHECK_COMMAND, problem);
    if (line.parsed.action != LineAction::Run)
        return line;
    const char* count = line.parsed.value[MAX_ERRORS];
    if (count && !read_count(count, line.max_errors)) {
        refuse(problem, "%s takes a number from 0 up, not \"%s\"", ZELKOCHECK_OPTIONS[MAX_ERRORS].name, count);
        line.parsed.action = LineAction::Wrong;
        return line;
    }
    for (int at = line.parsed.first_operand; at < argc; ++at) {
        FileKind kind;
        if (!kind_of_name(argv[at], kind)) {
            refuse(problem, "%s: the name must end in .dic (a dictionary) or .def (a keymap definition)", argv[at]);
            line.parsed.action = LineAction::Wrong;
            return line;
        }
    }
    return line;
}
