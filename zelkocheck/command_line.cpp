#include "command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

// The command line refused, with what to say about it.
static CommandLine wrong(CommandLine line, Message problem, const char* first, const char* second = nullptr)
{
    line.action = CommandLine::Action::Wrong;
    line.problem = problem;
    line.detail[0] = first;
    line.detail[1] = second;
    return line;
}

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

CommandLine parse_command_line(int argc, char** argv)
{
    static constexpr char MAX_ERRORS[] = "--max-errors";
    CommandLine line;
    int at = 1;
    for (; at < argc; ++at) {
        const char* arg = argv[at];
        if (std::strcmp(arg, "--") == 0) {
            at += 1;
            break;
        }
        if (arg[0] != '-' || arg[1] == '\0')
            break;
        if (std::strcmp(arg, "--help") == 0) {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (std::strcmp(arg, "--version") == 0) {
            line.action = CommandLine::Action::Version;
            return line;
        }
        const char* count = nullptr;
        if (std::strcmp(arg, MAX_ERRORS) == 0) {
            if (at + 1 == argc)
                return wrong(line, Message::MissingNumber, MAX_ERRORS);
            count = argv[++at];
        } else if (std::strncmp(arg, MAX_ERRORS, sizeof MAX_ERRORS - 1) == 0 && arg[sizeof MAX_ERRORS - 1] == '=') {
            count = arg + sizeof MAX_ERRORS;
        } else {
            return wrong(line, Message::UnknownOption, arg);
        }
        if (!read_count(count, line.max_errors))
            return wrong(line, Message::BadNumber, MAX_ERRORS, count);
    }
    line.first_file = at;
    for (; at < argc; ++at) {
        FileKind kind;
        if (!kind_of_name(argv[at], kind))
            return wrong(line, Message::UnknownKind, argv[at]);
    }
    return line;
}
