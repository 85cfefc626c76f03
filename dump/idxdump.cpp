// idxdump: shows a person what a compiled index holds, and checks it
// against its dictionary.
#include <cstdio>
#include <unistd.h>

#include "dictionary_against_index.h"
#include "index_print.h"
#include "option_parse.h"
#include "program_signals.h"
#include "run_end.h"
#include "run_messages.h"
#include "text.h"
#include "zelko/index.h"

namespace {

constexpr CommandRules IDXDUMP = {"idxdump", "usage: idxdump [index [dictionary]]\n", nullptr, 0, 0, nullptr, 2, true};

// Exit statuses: a damaged file, a mismatch or lost output is a failure, a
// file that cannot be read is trouble, as a wrong command line is.
enum Status { SHOWN = 0, FAILED = 1, TROUBLE = USAGE_STATUS };

// Says what is wrong with the file at path; the status that earns.
int refuse_file(const char* path, const char* problem)
{
    say_file_problem(IDXDUMP.program, shown_name(path), problem);
    return names_unreadable_file(problem) ? TROUBLE : FAILED;
}

}  // namespace

int main(int argc, char** argv)
{
    set_program_signals();
    char problem[PROBLEM_ROOM];
    ParsedLine line = parse_options(argc, argv, IDXDUMP, Problem{problem, sizeof problem});
    if (line.action != LineAction::Run)
        return finish_run(IDXDUMP.program, answer_command_line(IDXDUMP, line.action, problem), FAILED);
    const char* path = line.operand_count > 0 ? argv[line.first_operand] : zelko::INDEX_FILE_NAME;
    const char* dictionary = line.operand_count > 1 ? argv[line.first_operand + 1] : nullptr;

    static zelko::Index index;
    zelko::Error error;
    bool read = is_standard_input(path) ? zelko::read_index(STDIN_FILENO, index, error)
                                        : zelko::load_index(path, index, error);
    if (!read)
        return finish_run(IDXDUMP.program, refuse_file(path, error.text), FAILED);
    if (!sjis_available())
        return finish_run(IDXDUMP.program,
                          refuse_file(path, "cannot show Shift-JIS text: the C library has no CP932 converter"), FAILED);

    // The rows are shown before they are checked, so that a person sees
    // the fields that do not fit together.
    print_index(index, stdout);
    if (!zelko::check_index(index, error))
        return finish_run(IDXDUMP.program, refuse_file(path, error.text), FAILED);
    if (dictionary) {
        DictionarySummary summary;
        // The entry reader opens files by name; this one names standard input.
        const char* opened = is_standard_input(dictionary) ? "/dev/stdin" : dictionary;
        if (!check_dictionary(opened, index, summary, problem, sizeof problem))
            return finish_run(IDXDUMP.program, refuse_file(dictionary, problem), FAILED);
        std::printf("%s: each of the %d rows with entries holds exactly its own entries (%ld lines, %lld bytes)\n",
                    shown_name(dictionary), summary.rows, summary.lines, static_cast<long long>(summary.bytes));
    }
    return finish_run(IDXDUMP.program, SHOWN, FAILED);
}
