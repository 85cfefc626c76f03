// kmpdump: shows a person what a compiled keymap holds.
#include <cstdio>

#include "dump_run.h"
#include "keymap_image.h"
#include "keymap_print.h"
#include "small_file.h"
#include "sjis_text.h"

int main(int argc, char** argv)
{
    start_dump();
    const char* names[1] = {"zelko.kmp"};
    take_file_names(argc, argv, "kmpdump [keymap]", names, 1);
    const char* path = names[0];

    static unsigned char bytes[KEYMAP_MAX];
    SmallFile file;
    SmallFileRead read = read_small_file(path, bytes, sizeof bytes, file);
    if (read == SmallFileRead::Failed)
        fail_file(path, file.problem);
    char problem[200];
    if (read == SmallFileRead::TooLarge) {
        std::snprintf(problem, sizeof problem, "is longer than %zu bytes, the largest a keymap can be", KEYMAP_MAX);
        fail_file(path, problem);
    }
    static Keymap keymap;
    if (!decode_keymap(bytes, file.size, keymap, problem, sizeof problem))
        fail_file(path, problem);
    if (!sjis_available())
        fail_file(path, "cannot show Shift-JIS text: the C library has no CP932 converter");
    print_keymap(keymap, stdout);
    end_dump(true);
}
