#include "program_signals.h"

#include <csignal>

void set_program_signals()
{
    // Set, not left as it came: an ignored signal stays ignored across
    // exec, and a caller that ignores SIGPIPE would turn a closed pipe
    // into a "Broken pipe" message and a failed status. Nothing is lost
    // when the reader has gone: it wanted no more.
    std::signal(SIGPIPE, SIG_DFL);
    // These programs write no file of their own, only standard output; when
    // that is a file which a size limit cuts, output the user asked for is
    // lost, which is a failure to report, not a silent death (and a core
    // dump, SIGXFSZ's default).
    std::signal(SIGXFSZ, SIG_IGN);
}
