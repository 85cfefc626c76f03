// idxdump: shows a person what a compiled index holds, and checks it
// against its dictionary.
#include <cstdio>

#include "compiled_file.h"
#include "dictionary_against_index.h"
#include "index_print.h"
#include "option_parse.h"
#include "run_end.h"
#include "file_refusal.h"
#include "run_messages.h"
#include "text.h"
#include "zelko/zelko.h"
#include "translation.h"

namespace {

constexpr CommandRules IDXDUMP = {"idxdump", N_("usage: idxdump [index [dictionary]]\n"), nullptr, 0, 0, nullptr, 2, true};

// Shows the index at path, checks it, and checks the dictionary against
// it when one is named; the exit status.
int show(const char* path, const char* dictionary)
{
    int status = SHOWN;
    zelko_index* index = read_compiled_file(IDXDUMP.program, path, zelko_index_read_fd, status);
    if (!index)
        return status;
    zelko_error error;
    if (!sjis_available()) {
        status = refuse_file(IDXDUMP.program, path, _("cannot show Shift-JIS text: the C library has no CP932 converter"),
                             ProblemKind::Wrong);
    } else {
        // The rows are shown before they are checked, so that a person sees
        // the fields that do not fit together.
        print_index(index, stdout);
        if (zelko_index_check(index, &error) != ZELKO_OK)
            status = refuse_library_error(IDXDUMP.program, error);
    }
    if (status == SHOWN && dictionary) {
        DictionarySummary summary;
        char problem[PROBLEM_ROOM];
        ProblemKind kind = ProblemKind::Wrong;
        // The entry reader opens files by name; this one names standard input.
        const char* opened = is_standard_input(dictionary) ? "/dev/stdin" : dictionary;
        if (!check_dictionary(opened, index, summary, Problem{problem, sizeof problem, &kind}))
            status = refuse_file(IDXDUMP.program, dictionary, problem, kind);
        else
            std::printf(_("%s: each of the %d rows with entries holds exactly its own entries (%ld lines, %lld bytes)\n"),
                        shown_name(dictionary), summary.rows, summary.lines, static_cast<long long>(summary.bytes));
    }
    zelko_index_close(index);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    ParsedLine line;
    int status = 0;
    if (!start_program(argc, argv, IDXDUMP, FAILED, line, status))
        return status;
    const char* path = line.operand_count > 0 ? argv[line.first_operand] : ZELKO_INDEX_FILE_NAME;
    const char* dictionary = line.operand_count > 1 ? argv[line.first_operand + 1] : nullptr;
    return finish_run(IDXDUMP.program, show(path, dictionary), FAILED);
}
