// kmpdump: shows a person what a compiled keymap holds.
#include <cstdio>

#include "compiled_file.h"
#include "keymap_print.h"
#include "option_parse.h"
#include "run_end.h"
#include "file_refusal.h"
#include "run_messages.h"
#include "text.h"
#include "zelko/zelko.h"
#include "translation.h"

namespace {

constexpr CommandRules KMPDUMP = {"kmpdump", N_("usage: kmpdump [keymap]\n"), nullptr, 0, 0, nullptr, 1, true};

}  // namespace

// Each step that can fail leaves its outcome in status, and once the command line is accepted both
// exits pass that status through finish_run.
int main(int argc, char** argv)
{
    ParsedLine line;
    int status = 0;
    if (!start_program(argc, argv, KMPDUMP, FAILED, line, status))
        return status;
    const char* path = line.operand_count > 0 ? argv[line.first_operand] : ZELKO_KEYMAP_FILE_NAME;

    // This value stands unless a later step replaces it: print_keymap returns nothing, so a run
    // that prints ends with SHOWN.
    status = SHOWN;
    zelko_keymap* keymap = read_compiled_file(KMPDUMP.program, path, zelko_keymap_read_fd, status);
    if (!keymap)
        return finish_run(KMPDUMP.program, status, FAILED);
    // Tested before anything is printed, so a refusal leaves no partial listing on stdout.
    if (!sjis_available())
        status = refuse_file(KMPDUMP.program, path, _("cannot show Shift-JIS text: the C library has no CP932 converter"),
                             ProblemKind::Wrong);
    else
        print_keymap(keymap, stdout);
    // Reached after a refusal too; the early return above has no keymap to close.
    zelko_keymap_close(keymap);
    return finish_run(KMPDUMP.program, status, FAILED);
}
