#include "program_signals.h"

#include <csignal>

void set_program_signals()
{
    // Set, not left as it came: an ignored signal stays ignored across
    // exec, and a caller that ignores SIGPIPE would turn a closed pipe
    // into a "Broken pipe" message and a failed status. Nothing is lost
    // when the reader has gone: it wanted no more.
    std::signal(SIGPIPE, SIG_DFL);
    // Standard output that is a file which a size limit cuts loses output
    // the user asked for: a failure to report, not a silent death (and a
    // core dump, SIGXFSZ's default). A file that zelkodic replaces gets the
    // same report from its write, its old file kept.
    std::signal(SIGXFSZ, SIG_IGN);
}
