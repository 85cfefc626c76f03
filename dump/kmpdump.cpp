// kmpdump: shows a person what a compiled keymap holds.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "keymap_print.h"
#include "option_parse.h"
#include "run_end.h"
#include "file_refusal.h"
#include "run_messages.h"
#include "system_io.h"
#include "text.h"
#include "zelko/zelko.h"

namespace {

constexpr CommandRules KMPDUMP = {"kmpdump", "usage: kmpdump [keymap]\n", nullptr, 0, 0, nullptr, 1, true};

// Reads the keymap at path ("-": standard input); null after saying why,
// with status set.
zelko_keymap* read_keymap(const char* path, int& status)
{
    int fd = is_standard_input(path) ? STDIN_FILENO : open_regular_file(path);
    if (fd < 0) {
        char problem[PROBLEM_ROOM];
        // For a directory the format has no conversion, so the strerror argument is simply
        // ignored.
        std::snprintf(problem, sizeof problem, errno == EISDIR ? "is a directory" : "cannot open: %s",
                      std::strerror(errno));
        status = refuse_file(KMPDUMP.program, path, problem);
        return nullptr;
    }
    zelko_keymap* keymap = nullptr;
    zelko_error error;
    if (zelko_keymap_read_fd(fd, shown_name(path), &keymap, &error) != ZELKO_OK) {
        flush_standard_output();
        std::fprintf(stderr, "%s: %s\n", KMPDUMP.program, error.message);
        // A failure to read the bytes ends as TROUBLE; any other error of the library gives
        // FAILED.
        status = error.status == ZELKO_CANNOT_READ ? TROUBLE : FAILED;
    }
    // Reached after a failed read too, so a descriptor opened here is closed on both paths;
    // standard input stays open.
    if (fd != STDIN_FILENO)
        close(fd);
    return keymap;
}

}  // namespace

int main(int argc, char** argv)
{
    ParsedLine line;
    int status = 0;
    if (!start_program(argc, argv, KMPDUMP, FAILED, line, status))
        return status;
    const char* path = line.operand_count > 0 ? argv[line.first_operand] : ZELKO_KEYMAP_FILE_NAME;

    // Success is assumed first; read_keymap changes status only when it fails.
    status = SHOWN;
    zelko_keymap* keymap = read_keymap(path, status);
    if (!keymap)
        return finish_run(KMPDUMP.program, status, FAILED);
    // Checked before printing, because without a converter show_sjis would write every double-byte
    // character as two escapes, for example the bytes 82 A0 as \x82\xA0, and the output would look
    // like that of a damaged keymap.
    if (!sjis_available())
        status = refuse_file(KMPDUMP.program, path, "cannot show Shift-JIS text: the C library has no CP932 converter");
    else
        print_keymap(keymap, stdout);
    zelko_keymap_close(keymap);
    return finish_run(KMPDUMP.program, status, FAILED);
}
