/*
 * Reads a command line in one pass from left to right, driven by a table of options, then checks
 * the number of operands. parse_options handles --, help and version itself and asks option_of for
 * the rest; the table index it gets back also selects the entry of given and value. A refusal
 * writes its text first and then leaves through wrong. The values point into argv, so the argument
 * strings must outlive the result.
 */
#include "option_parse.h"

#include <cassert>
#include <cstring>

// The option of rules written as arg, or -1. A long option with a value
// may carry it after "="; value then points at it.
static int option_of(const CommandRules& rules, const char* arg, const char*& value)
{
    value = nullptr;
    for (int i = 0; i < rules.option_count; ++i) {
        const OptionRule& rule = rules.options[i];
        assert(rule.name[0] == '-' && rule.name[1] != '\0');
        if (std::strcmp(arg, rule.name) == 0)
            return i;
        std::size_t length = std::strlen(rule.name);
        // The "=" must follow the whole name: --max-errors=7 gives "7", --max-errors= gives an
        // empty value, --max=7 does not match. arg[length] is read only after length bytes
        // matched, so at worst it is the final zero.
        bool joined = rule.value_name != nullptr && rule.name[1] == '-' && std::strncmp(arg, rule.name, length) == 0 &&
                      arg[length] == '=';
        if (joined) {
            value = arg + length + 1;
            return i;
        }
    }
    return -1;
}

// The line refused; the problem has been written.
static ParsedLine wrong(ParsedLine line)
{
    line.action = LineAction::Wrong;
    return line;
}

ParsedLine parse_options(int argc, char* const* argv, const CommandRules& rules, Problem problem)
{
    assert(rules.option_count >= 0 && rules.option_count <= OPTIONS_MAX);
    ParsedLine line;
    int at = 1;
    for (; at < argc; ++at) {
        const char* arg = argv[at];
        if (arg[0] != '-' || arg[1] == '\0')
            break;
        if (std::strcmp(arg, "--") == 0) {
            at += 1;
            break;
        }
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
            line.action = LineAction::Help;
            return line;
        }
        if (std::strcmp(arg, "--version") == 0) {
            line.action = LineAction::Version;
            return line;
        }
        const char* value = nullptr;
        int option = option_of(rules, arg, value);
        if (option < 0) {
            refuse(problem, "unknown option %s", arg);
            return wrong(line);
        }
        const OptionRule& rule = rules.options[option];
        // An empty value after "=" is not nullptr, so it does not consume the next argument.
        if (rule.value_name != nullptr && value == nullptr) {
            if (at + 1 == argc) {
                refuse(problem, "%s needs %s", rule.name, rule.value_name);
                return wrong(line);
            }
            // The argument is taken unseen, even "--" or "-h", and the loop then steps past it.
            value = argv[++at];
        }
        line.given[option] = true;
        line.value[option] = value;
    }
    line.first_operand = at;
    line.operand_count = argc - at;
    // With argc at least 1 the count is never negative, so rules with fewest_operands 0 may leave
    // too_few null.
    if (line.operand_count < rules.fewest_operands) {
        refuse(problem, "%s", rules.too_few);
        return wrong(line);
    }
    if (rules.most_operands != ANY_NUMBER && line.operand_count > rules.most_operands) {
        refuse(problem, "too many arguments");
        return wrong(line);
    }
    if (rules.one_standard_input) {
        int standard_inputs = 0;
        for (int i = at; i < argc; ++i)
            standard_inputs += is_standard_input(argv[i]) ? 1 : 0;
        if (standard_inputs > 1) {
            refuse(problem, "standard input (-) can be given only once");
            return wrong(line);
        }
    }
    return line;
}

bool is_standard_input(const char* name)
{
    return std::strcmp(name, "-") == 0;
}

const char* shown_name(const char* name)
{
    return is_standard_input(name) ? "standard input" : name;
}
