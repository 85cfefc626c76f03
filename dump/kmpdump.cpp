// kmpdump: shows a person what a compiled keymap holds.
#include <cstdio>
#include <unistd.h>

#include "keymap_print.h"
#include "option_parse.h"
#include "program_signals.h"
#include "run_end.h"
#include "run_messages.h"
#include "text.h"
#include "zelko/keymap.h"

namespace {

constexpr CommandRules KMPDUMP = {"kmpdump", "usage: kmpdump [keymap]\n", nullptr, 0, 0, nullptr, 1, true};

// Exit statuses: a damaged file or lost output is a failure, a file that
// cannot be read is trouble, as a wrong command line is.
enum Status { SHOWN = 0, FAILED = 1, TROUBLE = USAGE_STATUS };

// Says what is wrong with the file at path; the status that earns.
int refuse_file(const char* path, const char* problem)
{
    say_file_problem(KMPDUMP.program, shown_name(path), problem);
    return names_unreadable_file(problem) ? TROUBLE : FAILED;
}

}  // namespace

int main(int argc, char** argv)
{
    set_program_signals();
    char problem[PROBLEM_ROOM];
    ParsedLine line = parse_options(argc, argv, KMPDUMP, Problem{problem, sizeof problem});
    if (line.action != LineAction::Run)
        return finish_run(KMPDUMP.program, answer_command_line(KMPDUMP, line.action, problem), FAILED);
    const char* path = line.operand_count > 0 ? argv[line.first_operand] : zelko::KEYMAP_FILE_NAME;

    static zelko::Keymap keymap;
    zelko::Error error;
    bool read = is_standard_input(path) ? zelko::read_keymap(STDIN_FILENO, keymap, error)
                                        : zelko::open_keymap(path, keymap, error);
    if (!read)
        return finish_run(KMPDUMP.program, refuse_file(path, error.text), FAILED);
    if (!sjis_available())
        return finish_run(KMPDUMP.program,
                          refuse_file(path, "cannot show Shift-JIS text: the C library has no CP932 converter"), FAILED);
    print_keymap(keymap, stdout);
    return finish_run(KMPDUMP.program, SHOWN, FAILED);
}
