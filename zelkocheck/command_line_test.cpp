#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CommandLine parse(std::vector<std::string> args)
{
    static std::vector<std::string> kept;
    kept = args;
    kept.insert(kept.begin(), "zelkocheck");
    static std::vector<char*> argv;
    argv.clear();
    for (auto& arg : kept)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return parse_command_line(static_cast<int>(kept.size()), argv.data());
}

TEST(CommandLine, TakesOptionsBeforeTheFiles)
{
    using A = CommandLine::Action;
    struct Case {
        const char* why;
        std::vector<std::string> args;
        A action;
        int max_errors;
        int first_file;
        Message problem;  // for Wrong
    } cases[] = {
        {"nothing: the default file", {}, A::Check, 50, 1, Message::UnknownOption},
        {"files", {"a.dic", "b.def"}, A::Check, 50, 1, Message::UnknownOption},
        {"a limit, then files", {"--max-errors", "7", "a.dic"}, A::Check, 7, 3, Message::UnknownOption},
        {"a limit joined with =", {"--max-errors=0", "a.dic"}, A::Check, 0, 2, Message::UnknownOption},
        {"-- ends the options", {"--", "--help.dic"}, A::Check, 50, 2, Message::UnknownOption},
        {"an option after a file is a file", {"a.dic", "--max-errors"}, A::Wrong, 50, 1, Message::UnknownKind},
        {"help wins over what follows", {"--help", "x"}, A::Help, 50, 0, Message::UnknownOption},
        {"version", {"--version"}, A::Version, 50, 0, Message::UnknownOption},
        {"an unknown option", {"-m"}, A::Wrong, 50, 0, Message::UnknownOption},
        {"a limit missing", {"--max-errors"}, A::Wrong, 50, 0, Message::MissingNumber},
        {"a limit that is no number", {"--max-errors", "5x"}, A::Wrong, 50, 0, Message::BadNumber},
        {"a negative limit", {"--max-errors=-3"}, A::Wrong, 50, 0, Message::BadNumber},
        {"a limit beyond any count", {"--max-errors", "99999999999999999999"}, A::Wrong, 50, 0, Message::BadNumber},
        {"a file of no kind", {"a.dic", "a.txt"}, A::Wrong, 50, 1, Message::UnknownKind},
        {"a kind is told by the exact ending", {"A.DIC"}, A::Wrong, 50, 1, Message::UnknownKind},
        {"the ending alone is no name, but tells the kind", {".def"}, A::Check, 50, 1, Message::UnknownOption},
    };
    for (const auto& c : cases) {
        CommandLine line = parse(c.args);
        EXPECT_EQ(line.action, c.action) << c.why;
        if (c.action == A::Check) {
            EXPECT_EQ(line.max_errors, c.max_errors) << c.why;
            EXPECT_EQ(line.first_file, c.first_file) << c.why;
        }
        if (c.action == A::Wrong) {
            EXPECT_EQ(line.problem, c.problem) << c.why;
        }
    }
}

}  // namespace
