// idxdump: shows a person what a compiled index holds, and checks it
// against its dictionary.
#include <cstdio>

#include "dictionary_check.h"
#include "dump_run.h"
#include "index_image.h"
#include "index_print.h"
#include "small_file.h"
#include "sjis_text.h"

int main(int argc, char** argv)
{
    start_dump();
    const char* names[2] = {"zelko.idx", nullptr};
    take_file_names(argc, argv, "idxdump [index [dictionary]]", names, 2);
    const char* path = names[0];
    const char* dictionary = names[1];

    static unsigned char bytes[INDEX_FILE_SIZE];
    SmallFile file;
    SmallFileRead read = read_small_file(path, bytes, sizeof bytes, file);
    if (read == SmallFileRead::Failed)
        fail_file(path, file.problem);
    char problem[300];
    if (read == SmallFileRead::TooLarge || file.size != INDEX_FILE_SIZE) {
        if (read == SmallFileRead::TooLarge)
            std::snprintf(problem, sizeof problem, "is longer than %zu bytes; an index is %zu bytes", INDEX_FILE_SIZE,
                          INDEX_FILE_SIZE);
        else
            std::snprintf(problem, sizeof problem, "is %zu bytes long; an index is %zu bytes", file.size,
                          INDEX_FILE_SIZE);
        fail_file(path, problem);
    }
    if (!sjis_available())
        fail_file(path, "cannot show Shift-JIS text: the C library has no CP932 converter");

    static Index index;
    decode_index(bytes, index);
    print_index(index, stdout);
    if (!check_index(index, problem, sizeof problem))
        fail_file(path, problem);
    if (dictionary) {
        DictionarySummary summary;
        if (!check_dictionary(dictionary, index, summary, problem, sizeof problem))
            fail_file(dictionary, problem);
        std::printf("%s: each of the %d rows with entries holds exactly its own entries (%ld lines, %lld bytes)\n",
                    dictionary, summary.rows, summary.lines, static_cast<long long>(summary.bytes));
    }
    end_dump(true);
}
