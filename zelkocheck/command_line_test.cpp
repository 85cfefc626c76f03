/*
 * Runs read_command_line and kind_of_file over tables of argument lists. The helper read builds an
 * argv as main would get it and returns the parsed line with the problem text, which each test
 * compares with its row. The checks are EXPECT ones, so a row that fails does not keep the later
 * rows from running.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Read {
    CommandLine line;
    std::string problem;
};

// args is a copy that ends with the call, so a pointer into argv kept in the returned line must
// not be followed; the tests compare only numbers, enums and the copied problem.
Read read(std::vector<std::string> args)
{
    // The program's name takes place 0, so the first real argument is at 1. It goes in before the
    // pointers are taken, because an insertion may move the strings.
    args.insert(args.begin(), "zelkocheck");
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    // Ends argv with a null pointer as main's does; argc comes from args and does not count it.
    argv.push_back(nullptr);
    // Starts empty, so a line without a problem compares equal to "".
    char text[PROBLEM_ROOM] = "";
    Read got;
    got.line = read_command_line(static_cast<int>(args.size()), argv.data(), Problem{text, sizeof text});
    got.problem = text;
    return got;
}

TEST(CommandLine, TakesOptionsAmongTheFiles)
{
    using A = LineAction;
    struct Case {
        const char* why;
        std::vector<std::string> args;
        A action;
        int max_errors;  // for Run
        // A place in argv: after "--max-errors 7" the file is at 3. "a.dic --max-errors 3" expects
        // 3 as well, since the parser leaves the files behind the options.
        int first_file;  // for Run
        std::string problem;  // for Wrong
    } cases[] = {
        {"nothing: the default file", {}, A::Run, 50, 1, ""},
        {"files", {"a.dic", "b.def"}, A::Run, 50, 1, ""},
        {"a limit, then files", {"--max-errors", "7", "a.dic"}, A::Run, 7, 3, ""},
        {"a limit joined with =", {"--max-errors=0", "a.dic"}, A::Run, 0, 2, ""},
        {"-- ends the options", {"--", "--help.dic"}, A::Run, 50, 2, ""},
        {"an option after a file", {"a.dic", "--max-errors", "3"}, A::Run, 3, 3, ""},
        {"a second limit", {"--max-errors=3", "a.dic", "--max-errors=4"}, A::Wrong, 0, 0,
         "--max-errors can be given only once"},
        {"help wins over what follows", {"--help", "x"}, A::Help, 0, 0, ""},
        {"-h is help", {"-h"}, A::Help, 0, 0, ""},
        {"version", {"--version"}, A::Version, 0, 0, ""},
        {"an unknown option", {"-m"}, A::Wrong, 0, 0, "unknown option -m"},
        {"a limit missing", {"--max-errors"}, A::Wrong, 0, 0, "--max-errors needs a number"},
        {"a limit that is no number", {"--max-errors", "5x"}, A::Wrong, 0, 0,
         "--max-errors takes a number from 0 up, not \"5x\""},
        {"a negative limit", {"--max-errors=-3"}, A::Wrong, 0, 0, "--max-errors takes a number from 0 up, not \"-3\""},
        {"an empty limit", {"--max-errors="}, A::Wrong, 0, 0, "--max-errors takes a number from 0 up, not \"\""},
        {"a limit beyond any count", {"--max-errors", "99999999999999999999"}, A::Wrong, 0, 0,
         "--max-errors takes a number from 0 up, not \"99999999999999999999\""},
        {"any name", {"a.dic", "a.txt", "/dev/stdin"}, A::Run, 50, 1, ""},
        {"standard input", {"-"}, A::Run, 50, 1, ""},
        {"standard input only once", {"-", "-"}, A::Wrong, 0, 0, "standard input (-) can be given only once"},
        {"a type", {"--type", "def", "x"}, A::Run, 50, 3, ""},
        {"a type of no kind", {"--type=txt", "x"}, A::Wrong, 0, 0, "--type takes dic or def, not \"txt\""},
    };
    for (const auto& c : cases) {
        Read got = read(c.args);
        EXPECT_EQ(got.line.parsed.action, c.action) << c.why;
        if (c.action == A::Run) {
            EXPECT_EQ(got.line.max_errors, c.max_errors) << c.why;
            EXPECT_EQ(got.line.parsed.first_operand, c.first_file) << c.why;
        }
        // Compared for every action, so Run, Help and Version must leave the problem empty.
        EXPECT_EQ(got.problem, c.problem) << c.why;
    }
}

TEST(CommandLine, TellsTheKindByTypeOrName)
{
    struct Case {
        std::vector<std::string> args;
        // Passed to kind_of_file directly; it does not appear in args.
        const char* name;
        FileKind kind;
    } cases[] = {
        {{}, "keys.def", FileKind::Definition},
        {{}, "zelko.dic", FileKind::Dictionary},
        {{}, "-", FileKind::Dictionary},
        {{}, "notes.DEF", FileKind::Dictionary},
        {{"--type", "def"}, "-", FileKind::Definition},
        {{"--type", "dic"}, "keys.def", FileKind::Dictionary},
    };
    for (const auto& c : cases) {
        Read got = read(c.args);
        EXPECT_EQ(kind_of_file(got.line, c.name), c.kind) << c.name;
    }
}

}  // namespace
