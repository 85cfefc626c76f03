#include "option_parse.h"

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "translation.h"

// The option of rules written as arg, or -1. A long option with a value
// may carry it after "="; value then points at it.
static int option_of(const CommandRules& rules, char* arg, char*& value)
{
    value = nullptr;
    for (int i = 0; i < rules.option_count; ++i) {
        const OptionRule& rule = rules.options[i];
        assert(rule.name[0] == '-' && rule.name[1] != '\0');
        assert(!rule.repeatable || rule.value_name != nullptr);
        if (std::strcmp(arg, rule.name) == 0)
            return i;
        std::size_t length = std::strlen(rule.name);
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

// What an argument kept after parsing is: an operand, or the value of the
// repeatable option of that index.
constexpr int OPERAND = -1;

struct Kept {
    int role;    // OPERAND or an option
    char* text;  // the argument, or its value after "="
};

// Puts what was kept at the end of argv: each repeatable option's values
// in the order of the table, then the operands, each in the order given.
static void put_kept(int argc, char** argv, const CommandRules& rules, const std::vector<Kept>& kept,
                     ParsedLine& line)
{
    int at = argc - static_cast<int>(kept.size());
    assert(at >= 1 || kept.empty());  // argv[0] is no operand, though a caller may give no argv[0]
    for (int option = 0; option < rules.option_count; ++option) {
        if (!rules.options[option].repeatable)
            continue;
        line.first_value[option] = at;
        for (const Kept& one : kept) {
            if (one.role == option)
                argv[at++] = one.text;
        }
        line.value_count[option] = at - line.first_value[option];
    }
    line.first_operand = at;
    for (const Kept& one : kept) {
        if (one.role == OPERAND)
            argv[at++] = one.text;
    }
    assert(at == argc);
    line.operand_count = argc - line.first_operand;
}

ParsedLine parse_options(int argc, char** argv, const CommandRules& rules, Problem problem)
{
    assert(rules.option_count >= 0 && rules.option_count <= OPTIONS_MAX);
    ParsedLine line;
    std::vector<Kept> kept;
    bool options_ended = false;
    for (int at = 1; at < argc; ++at) {
        char* arg = argv[at];
        if (options_ended || arg[0] != '-' || arg[1] == '\0') {
            kept.push_back({OPERAND, arg});
            continue;
        }
        if (std::strcmp(arg, "--") == 0) {
            options_ended = true;
            continue;
        }
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
            line.action = LineAction::Help;
            return line;
        }
        if (std::strcmp(arg, "--version") == 0) {
            line.action = LineAction::Version;
            return line;
        }
        char* value = nullptr;
        int option = option_of(rules, arg, value);
        if (option < 0) {
            refuse(problem, _("unknown option %s"), arg);
            return wrong(line);
        }
        const OptionRule& rule = rules.options[option];
        if (rule.value_name != nullptr && value == nullptr) {
            if (at + 1 == argc) {
                refuse(problem, _("%s needs %s"), rule.name, _(rule.value_name));
                return wrong(line);
            }
            value = argv[++at];
        }
        // A second value of an option that holds one would put the first
        // out without a word.
        if (line.given[option] && rule.value_name != nullptr && !rule.repeatable) {
            refuse(problem, _("%s can be given only once"), rule.name);
            return wrong(line);
        }
        line.given[option] = true;
        line.value[option] = value;
        if (rule.repeatable)
            kept.push_back({option, value});
    }
    int operands = 0;
    int standard_inputs = 0;
    for (const Kept& one : kept) {
        if (one.role == OPERAND) {
            operands += 1;
            standard_inputs += is_standard_input(one.text) ? 1 : 0;
        }
    }
    if (operands < rules.fewest_operands) {
        refuse(problem, "%s", _(rules.too_few));
        return wrong(line);
    }
    if (rules.most_operands != ANY_NUMBER && operands > rules.most_operands) {
        refuse(problem, "%s", _("too many arguments"));
        return wrong(line);
    }
    if (rules.one_standard_input && standard_inputs > 1) {
        refuse(problem, "%s", _("standard input (-) can be given only once"));
        return wrong(line);
    }
    put_kept(argc, argv, rules, kept, line);
    return line;
}

bool read_count(const char* text, int* count)
{
    if (*text < '0' || *text > '9')
        return false;
    errno = 0;
    char* end;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || errno != 0 || value > 1000000000L)
        return false;
    *count = static_cast<int>(value);
    return true;
}

bool is_standard_input(const char* name)
{
    return std::strcmp(name, "-") == 0;
}

const char* shown_name(const char* name)
{
    return is_standard_input(name) ? _("standard input") : name;
}
