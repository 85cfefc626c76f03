// kmpdump: shows a person what a compiled keymap holds.
#include <cstdio>
#include <unistd.h>

#include "dump_run.h"
#include "keymap_print.h"
#include "text.h"
#include "zelko/keymap.h"

int main(int argc, char** argv)
{
    start_dump();
    const char* names[1] = {"zelko.kmp"};
    take_file_names(argc, argv, "kmpdump [keymap]", names, 1);
    const char* path = names[0];

    static zelko::Keymap keymap;
    zelko::Error error;
    bool read = is_standard_input(path) ? zelko::read_keymap(STDIN_FILENO, keymap, error)
                                        : zelko::open_keymap(path, keymap, error);
    if (!read)
        fail_file(shown_name(path), error.text);
    if (!sjis_available())
        fail_file(shown_name(path), "cannot show Shift-JIS text: the C library has no CP932 converter");
    print_keymap(keymap, stdout);
    end_dump(true);
}
