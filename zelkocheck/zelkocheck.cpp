// zelkocheck: reports every problem of dictionaries and keymap definitions
// in one run, in the shape compilers use, and agrees with dicrows and
// padgen: a file has no error exactly when its program accepts it, and the
// first error is the one the program stops at.
//
// Exit status: 0 when no file has an error, 1 when one has, 2 when a file
// cannot be read, the report cannot be written or the command line is wrong.
#include "command_line.h"
#include "file_check.h"
#include "output.h"
#include "system_io.h"

#include <cerrno>
#include <cstring>

int main(int argc, char** argv)
{
    ignore_write_signals();
    CommandLine line = parse_command_line(argc, argv);
    switch (line.action) {
    case CommandLine::Action::Help:
        put_message(Message::Usage);
        break;
    case CommandLine::Action::Version:
        put_message(Message::Version, ZELKO_VERSION);
        break;
    case CommandLine::Action::Wrong:
        say_error(line.problem, line.detail[0], line.detail[1]);
        say_error(Message::Usage);
        return 2;
    case CommandLine::Action::Check:
        break;
    }

    int status = 0;
    if (line.action == CommandLine::Action::Check) {
        const char* defaults[] = {DEFAULT_FILE};
        const char* const* files = line.first_file < argc ? argv + line.first_file : defaults;
        int count = line.first_file < argc ? argc - line.first_file : 1;
        for (int i = 0; i < count; ++i) {
            FileKind kind = FileKind::Dictionary;
            kind_of_name(files[i], kind);
            FileOutcome outcome = check_file(files[i], kind, line.max_errors);
            if (outcome.unreadable)
                status = 2;
            else if (outcome.errors > 0 && status == 0)
                status = 1;
        }
    }
    if (!flush_output()) {
        say_error(Message::CannotWrite, std::strerror(errno));
        return 2;
    }
    return status;
}
