/*
 * Runs parse_options over small command lines and checks the action, operands, option values and
 * problem text it gives back. The tests share one option table and two rule sets, which differ in
 * their operand bounds and in whether "-" may come twice. A helper builds a writable argv, calls
 * the parser and copies the results into strings, because the parser answers with pointers and
 * indexes into that argv. The test of an empty argv calls the parser directly, as the helper puts
 * in a program name.
 */
#include "option_parse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A flag, a short option with a value, a long one and a repeatable one, as
// the programs declare them.
constexpr OptionRule OPTIONS[] = {
    {"-p", nullptr}, {"-d", "a directory"}, {"--max-errors", "a number"}, {"--remove", "a file", true}};
// Indexes into OPTIONS, and so into given, value, first_value and value_count, which go by the
// order of the table. A row moved or inserted there must move here too.
enum { PREFIX, DIRECTORY, MAX_ERRORS, REMOVE };

// No operand is required, so the text for too few can be null: a count below 0 cannot occur and
// the text is not read.
constexpr CommandRules UP_TO_TWO_FILES = {"tool", "usage: tool\n", OPTIONS, 4, 0, nullptr, 2, true};
// Two "-" operands pass here, since one_standard_input is false, and no upper bound applies.
constexpr CommandRules ONE_OR_MORE = {"tool", "usage: tool\n", OPTIONS, 4, 1, "no reading to look up", ANY_NUMBER,
                                      false};

// What parse_options found, copied out of the arguments it points into.
struct Parsed {
    // Its value pointers lead into strings local to parse, so after the return the tests read the
    // copies below instead.
    ParsedLine line;
    std::vector<std::string> operands;
    std::vector<std::string> removes;  // every value of --remove
    // Empty optional where the parser left a null pointer; a flag that was given looks the same
    // here, and only line.given tells it apart.
    std::optional<std::string> value[OPTIONS_MAX];
    std::string problem;
};

// Keeps null apart from the empty string: "--max-errors=" gives "", an option not given gives
// nullopt.
std::optional<std::string> text_or_none(const char* text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

Parsed parse(const CommandRules& rules, const std::vector<std::string>& args)
{
    // A copy that can be changed: argv takes char pointers, and parse_options reorders them. The
    // name goes in before any address is taken, as an insertion may move the strings.
    std::vector<std::string> kept = args;
    kept.insert(kept.begin(), "tool");
    std::vector<char*> argv;
    for (auto& arg : kept)
        argv.push_back(arg.data());
    // Ends the array with null, as main's argv ends. It is not counted in argc, which comes from
    // kept.size().
    argv.push_back(nullptr);
    // Starts empty, so that a run without a problem compares equal to "".
    char text[PROBLEM_ROOM] = "";
    Parsed parsed;
    parsed.line = parse_options(static_cast<int>(kept.size()), argv.data(), rules, Problem{text, sizeof text});
    parsed.problem = text;
    for (int i = 0; i < OPTIONS_MAX; ++i)
        parsed.value[i] = text_or_none(parsed.line.value[i]);
    // Only Run gets as far as put_kept; for other actions the indexes and counts are still 0.
    if (parsed.line.action == LineAction::Run) {
        for (int i = 0; i < parsed.line.operand_count; ++i)
            parsed.operands.push_back(argv[static_cast<std::size_t>(parsed.line.first_operand + i)]);
        // For x --remove r1 y --remove=r2, argc is 6 and four arguments are kept, so they start at
        // 6 - 4 = 2: the values r1 and r2 are argv[2] and argv[3], the operands x and y argv[4]
        // and argv[5].
        for (int i = 0; i < parsed.line.value_count[REMOVE]; ++i)
            parsed.removes.push_back(argv[static_cast<std::size_t>(parsed.line.first_value[REMOVE] + i)]);
    }
    return parsed;
}

// Covers where an option ends and an operand begins, and which of several findings decides.
// Parsing stops at the first help, version or problem from the left, but the operands are counted
// only after the whole line is read, so --help wins over too few of them.
TEST(ParseOptions, OptionsAmongOperands)
{
    using A = LineAction;
    struct Case {
        const char* why;
        const CommandRules& rules;
        std::vector<std::string> args;
        A action;
        std::vector<std::string> operands;                 // Run
        bool prefix;                                       // Run: -p given
        // Null also means that -d must not be marked as given.
        const char* directory;                             // Run: the value of -d
        const char* max_errors;                            // Run: the value of --max-errors
        std::string problem;                               // Wrong
    } cases[] = {
        {"nothing", UP_TO_TWO_FILES, {}, A::Run, {}, false, nullptr, nullptr, ""},
        {"operands", UP_TO_TWO_FILES, {"a", "b"}, A::Run, {"a", "b"}, false, nullptr, nullptr, ""},
        {"a flag", UP_TO_TWO_FILES, {"-p", "a"}, A::Run, {"a"}, true, nullptr, nullptr, ""},
        {"a value in the next argument", UP_TO_TWO_FILES, {"-d", "dir", "a"}, A::Run, {"a"}, false, "dir", nullptr, ""},
        {"a value may begin with -", UP_TO_TWO_FILES, {"-d", "-p"}, A::Run, {}, false, "-p", nullptr, ""},
        {"a value may be --", UP_TO_TWO_FILES, {"-d", "--", "-p"}, A::Run, {}, true, "--", nullptr, ""},
        {"a long option's value after =", UP_TO_TWO_FILES, {"--max-errors=7"}, A::Run, {}, false, nullptr, "7", ""},
        {"an empty value after =", UP_TO_TWO_FILES, {"--max-errors="}, A::Run, {}, false, nullptr, "", ""},
        {"a long option's value next", UP_TO_TWO_FILES, {"--max-errors", "7"}, A::Run, {}, false, nullptr, "7", ""},
        {"a flag may be repeated", UP_TO_TWO_FILES, {"-p", "a", "-p"}, A::Run, {"a"}, true, nullptr, nullptr, ""},
        {"options after the operands", UP_TO_TWO_FILES, {"a", "-d", "x", "b", "-p"}, A::Run, {"a", "b"}, true, "x",
         nullptr, ""},
        {"-- after an operand ends the options", UP_TO_TWO_FILES, {"a", "--", "-p"}, A::Run, {"a", "-p"}, false,
         nullptr, nullptr, ""},
        {"-- ends the options", UP_TO_TWO_FILES, {"--", "-p", "-x"}, A::Run, {"-p", "-x"}, false, nullptr, nullptr, ""},
        {"a second -- is an operand", UP_TO_TWO_FILES, {"--", "--"}, A::Run, {"--"}, false, nullptr, nullptr, ""},
        {"- is an operand", UP_TO_TWO_FILES, {"-", "-p"}, A::Run, {"-"}, true, nullptr, nullptr, ""},
        {"an empty argument is an operand", UP_TO_TWO_FILES, {"", "-p", "-"}, A::Run, {"", "-"}, true, nullptr,
         nullptr, ""},

        {"-h", UP_TO_TWO_FILES, {"-h"}, A::Help, {}, false, nullptr, nullptr, ""},
        {"--help before a wrong option", UP_TO_TWO_FILES, {"-p", "--help", "-x", "a", "b", "c"}, A::Help, {}, false,
         nullptr, nullptr, ""},
        {"--version", UP_TO_TWO_FILES, {"--version", "-x"}, A::Version, {}, false, nullptr, nullptr, ""},
        {"help with fewer operands than needed", ONE_OR_MORE, {"--help"}, A::Help, {}, false, nullptr, nullptr, ""},
        {"-h after -- is an operand", ONE_OR_MORE, {"--", "-h"}, A::Run, {"-h"}, false, nullptr, nullptr, ""},

        {"an unknown option", UP_TO_TWO_FILES, {"-x", "a"}, A::Wrong, {}, false, nullptr, nullptr, "unknown option -x"},
        {"a problem before -h", UP_TO_TWO_FILES, {"-x", "-h"}, A::Wrong, {}, false, nullptr, nullptr,
         "unknown option -x"},
        {"no abbreviations", UP_TO_TWO_FILES, {"--max"}, A::Wrong, {}, false, nullptr, nullptr, "unknown option --max"},
        {"no flags grouped", UP_TO_TWO_FILES, {"-pd", "x"}, A::Wrong, {}, false, nullptr, nullptr,
         "unknown option -pd"},
        {"a short option takes no =", UP_TO_TWO_FILES, {"-d=x"}, A::Wrong, {}, false, nullptr, nullptr,
         "unknown option -d=x"},
        {"a flag takes no value", UP_TO_TWO_FILES, {"--help=1"}, A::Wrong, {}, false, nullptr, nullptr,
         "unknown option --help=1"},
        {"a value missing", UP_TO_TWO_FILES, {"-p", "-d"}, A::Wrong, {}, false, nullptr, nullptr,
         "-d needs a directory"},
        {"a long option's value missing", UP_TO_TWO_FILES, {"--max-errors"}, A::Wrong, {}, false, nullptr, nullptr,
         "--max-errors needs a number"},
        {"too many operands", UP_TO_TWO_FILES, {"a", "b", "c"}, A::Wrong, {}, false, nullptr, nullptr,
         "too many arguments"},
        {"too many operands among options", UP_TO_TWO_FILES, {"a", "-p", "b", "-d", "x", "c"}, A::Wrong, {}, false,
         nullptr, nullptr, "too many arguments"},
        {"a second value of a short option", UP_TO_TWO_FILES, {"-d", "x", "a", "-d", "x"}, A::Wrong, {}, false,
         nullptr, nullptr, "-d can be given only once"},
        {"a second value of a long option, after =", UP_TO_TWO_FILES, {"--max-errors", "1", "--max-errors=2"},
         A::Wrong, {}, false, nullptr, nullptr, "--max-errors can be given only once"},
        {"a problem after an operand", UP_TO_TWO_FILES, {"a", "-x"}, A::Wrong, {}, false, nullptr, nullptr,
         "unknown option -x"},
        {"standard input twice, an option between", UP_TO_TWO_FILES, {"-", "-p", "-"}, A::Wrong, {}, false, nullptr, nullptr,
         "standard input (-) can be given only once"},
        {"too few operands", ONE_OR_MORE, {"-p"}, A::Wrong, {}, false, nullptr, nullptr, "no reading to look up"},
        {"any number of operands", ONE_OR_MORE, {"-", "-", "a", "b", "c"}, A::Run, {"-", "-", "a", "b", "c"}, false,
         nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        Parsed parsed = parse(c.rules, c.args);
        EXPECT_EQ(parsed.line.action, c.action) << c.why;
        // Other actions leave behind what was read before the stop: after -p --help the flag is
        // already marked as given, though the case says false. These fields are compared for Run
        // only.
        if (c.action == A::Run) {
            EXPECT_EQ(parsed.operands, c.operands) << c.why;
            EXPECT_EQ(parsed.line.given[PREFIX], c.prefix) << c.why;
            EXPECT_EQ(parsed.line.given[DIRECTORY], c.directory != nullptr) << c.why;
            EXPECT_EQ(parsed.value[DIRECTORY], text_or_none(c.directory)) << c.why;
            EXPECT_EQ(parsed.value[MAX_ERRORS], text_or_none(c.max_errors)) << c.why;
        }
        // Compared for every action: Help, Version and Run must leave the text empty.
        EXPECT_EQ(parsed.problem, c.problem) << c.why;
    }
}

// The values are kept apart from the operands by role, not by text, so --remove x x gives one
// value and one operand that read alike.
TEST(ParseOptions, RepeatableOptionKeepsEveryValueInOrder)
{
    struct Case {
        const char* why;
        std::vector<std::string> args;
        std::vector<std::string> removes;
        std::vector<std::string> operands;
    } cases[] = {
        {"none given", {"a"}, {}, {"a"}},
        {"next and after =, among the operands", {"x", "--remove", "r1", "y", "--remove=r2"}, {"r1", "r2"}, {"x", "y"}},
        {"a value that names an operand stays a value", {"--remove", "x", "x"}, {"x"}, {"x"}},
        {"the same value twice", {"--remove=r", "--remove=r"}, {"r", "r"}, {}},
        {"after --, an operand", {"--remove", "r", "--", "--remove", "s"}, {"r"}, {"--remove", "s"}},
        {"a value may begin with -", {"--remove", "-p", "-"}, {"-p"}, {"-"}},
    };
    for (const auto& c : cases) {
        Parsed parsed = parse(UP_TO_TWO_FILES, c.args);
        // Stops the test here, as the lists below are filled only for Run; the problem is printed
        // to show why the line was refused.
        ASSERT_EQ(parsed.line.action, LineAction::Run) << c.why << ": " << parsed.problem;
        EXPECT_EQ(parsed.removes, c.removes) << c.why;
        EXPECT_EQ(parsed.operands, c.operands) << c.why;
        EXPECT_EQ(parsed.line.given[REMOVE], !c.removes.empty()) << c.why;
        // The case --remove -p has a value that reads like the flag: it must be consumed as the
        // value and not set the flag.
        EXPECT_FALSE(parsed.line.given[PREFIX]) << c.why;
    }
}

TEST(ParseOptions, AnEmptyArgvHasNoOperands)
{
    // execve may start a program without even its name.
    char* argv[] = {nullptr};
    char text[PROBLEM_ROOM] = "";
    // With argc 0 the loop from 1 does not start and nothing is kept, so the kept arguments begin
    // at 0 - 0 = 0 and every count is 0.
    ParsedLine line = parse_options(0, argv, UP_TO_TWO_FILES, Problem{text, sizeof text});
    EXPECT_EQ(line.action, LineAction::Run);
    EXPECT_EQ(line.operand_count, 0);
    EXPECT_EQ(line.value_count[REMOVE], 0);
}

TEST(ParseOptions, ALongProblemIsCutToItsRoom)
{
    // Two dashes and 1024 letters, a message of 15 + 1026 = 1041 characters for a room of 512.
    std::string option = "--" + std::string(2 * PROBLEM_ROOM, 'x');
    Parsed parsed = parse(UP_TO_TWO_FILES, {option});
    EXPECT_EQ(parsed.line.action, LineAction::Wrong);
    // One byte of the room goes to the terminating null, so 511 characters remain.
    EXPECT_EQ(parsed.problem, ("unknown option " + option).substr(0, PROBLEM_ROOM - 1));
}

}  // namespace
