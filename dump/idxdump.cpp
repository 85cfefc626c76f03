// idxdump: shows a person what a compiled index holds, and checks it
// against its dictionary.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "dictionary_against_index.h"
#include "index_print.h"
#include "option_parse.h"
#include "run_end.h"
#include "file_refusal.h"
#include "run_messages.h"
#include "system_io.h"
#include "text.h"
#include "zelko/zelko.h"

namespace {

constexpr CommandRules IDXDUMP = {"idxdump", "usage: idxdump [index [dictionary]]\n", nullptr, 0, 0, nullptr, 2, true};

// Says what the library found wrong (its message names the file); the
// status that earns.
int refuse(const zelko_error& error)
{
    flush_standard_output();
    std::fprintf(stderr, "%s: %s\n", IDXDUMP.program, error.message);
    bool unreadable = error.status == ZELKO_CANNOT_OPEN || error.status == ZELKO_CANNOT_READ ||
                      error.status == ZELKO_NOT_REGULAR_FILE;
    return unreadable ? TROUBLE : FAILED;
}

// Reads the index at path ("-": standard input) without checking it; null
// after saying why, with status set.
zelko_index* read_index(const char* path, int& status)
{
    int fd = is_standard_input(path) ? STDIN_FILENO : open_regular_file(path);
    if (fd < 0) {
        char problem[PROBLEM_ROOM];
        std::snprintf(problem, sizeof problem, errno == EISDIR ? "is a directory" : "cannot open: %s",
                      std::strerror(errno));
        status = refuse_file(IDXDUMP.program, path, problem);
        return nullptr;
    }
    zelko_index* index = nullptr;
    zelko_error error;
    if (zelko_index_read_fd(fd, shown_name(path), &index, &error) != ZELKO_OK)
        status = refuse(error);
    if (fd != STDIN_FILENO)
        close(fd);
    return index;
}

// Shows the index at path, checks it, and checks the dictionary against
// it when one is named; the exit status.
int show(const char* path, const char* dictionary)
{
    int status = SHOWN;
    zelko_index* index = read_index(path, status);
    if (!index)
        return status;
    zelko_error error;
    if (!sjis_available()) {
        status = refuse_file(IDXDUMP.program, path, "cannot show Shift-JIS text: the C library has no CP932 converter");
    } else {
        // The rows are shown before they are checked, so that a person sees
        // the fields that do not fit together.
        print_index(index, stdout);
        if (zelko_index_check(index, &error) != ZELKO_OK)
            status = refuse(error);
    }
    if (status == SHOWN && dictionary) {
        DictionarySummary summary;
        char problem[PROBLEM_ROOM];
        // The entry reader opens files by name; this one names standard input.
        const char* opened = is_standard_input(dictionary) ? "/dev/stdin" : dictionary;
        if (!check_dictionary(opened, index, summary, problem, sizeof problem))
            status = refuse_file(IDXDUMP.program, dictionary, problem);
        else
            std::printf("%s: each of the %d rows with entries holds exactly its own entries (%ld lines, %lld bytes)\n",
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
