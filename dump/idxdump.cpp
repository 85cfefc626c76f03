// idxdump: shows a person what a compiled index holds, and checks it
// against its dictionary.
#include <cstdio>
#include <unistd.h>

#include "dictionary_check.h"
#include "dump_run.h"
#include "index_print.h"
#include "text.h"
#include "zelko/index.h"

int main(int argc, char** argv)
{
    start_dump();
    const char* names[2] = {"zelko.idx", nullptr};
    take_file_names(argc, argv, "idxdump [index [dictionary]]", names, 2);
    const char* path = names[0];
    const char* dictionary = names[1];

    static zelko::Index index;
    zelko::Error error;
    bool read = is_standard_input(path) ? zelko::read_index(STDIN_FILENO, index, error)
                                        : zelko::load_index(path, index, error);
    if (!read)
        fail_file(shown_name(path), error.text);
    if (!sjis_available())
        fail_file(shown_name(path), "cannot show Shift-JIS text: the C library has no CP932 converter");

    // The rows are shown before they are checked, so that a person sees
    // the fields that do not fit together.
    print_index(index, stdout);
    if (!zelko::check_index(index, error))
        fail_file(shown_name(path), error.text);
    if (dictionary) {
        DictionarySummary summary;
        char problem[300];
        // The entry reader opens files by name; this one names standard input.
        const char* opened = is_standard_input(dictionary) ? "/dev/stdin" : dictionary;
        if (!check_dictionary(opened, index, summary, problem, sizeof problem))
            fail_file(shown_name(dictionary), problem);
        std::printf("%s: each of the %d rows with entries holds exactly its own entries (%ld lines, %lld bytes)\n",
                    shown_name(dictionary), summary.rows, summary.lines, static_cast<long long>(summary.bytes));
    }
    end_dump(true);
}
