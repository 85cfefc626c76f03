// zelko-language-server: every problem of a dictionary or a keymap
// definition as it is typed, hover on its lines, formatting and sure
// fixes, over the Language Server Protocol on standard input and output.
//
// Exit status: 0 after shutdown and exit, 1 when the input ends or exit
// comes without shutdown, 2 for a wrong command line or a failed write.
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <string>
#include <unistd.h>

#include "lsp_server.h"
#include "option_parse.h"
#include "run_end.h"
#include "run_messages.h"
#include "system_io.h"
#include "translation.h"

static constexpr CommandRules SERVER_COMMAND = {
    "zelko-language-server",
    N_("usage: zelko-language-server\n"
       "Speaks the Language Server Protocol on standard input and output for\n"
       "dictionaries (zelko.dic) and keymap definitions (.def), as an editor starts it.\n"
       "  -h, --help      print this text\n"
       "  --version       print the version\n"),
    nullptr,
    0,
    0,
    nullptr,
    0,
    false,
};

// The server's state holds every open document.
static LanguageServer server;

int main(int argc, char** argv)
{
    ParsedLine line;
    int status = 0;
    if (!start_program(argc, argv, SERVER_COMMAND, USAGE_STATUS, line, status))
        return status;

    // A document of megabytes comes in a few reads, not in a wake-up of
    // the server for each 64 KiB of a pipe (where the input is no pipe,
    // or the system refuses, it stays as it is).
    constexpr int READ_SIZE = 1 << 20;
    fcntl(STDIN_FILENO, F_SETPIPE_SZ, READ_SIZE);
    static char chunk[READ_SIZE];
    constexpr std::size_t KEPT_ANSWER = 1 << 16;
    std::string out;
    int write_error = 0;
    while (!server.exited) {
        ssize_t got = read_some(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0)
            break;
        out.clear();
        serve_bytes(server, chunk, static_cast<std::size_t>(got), out);
        if (!out.empty() && !write_all(STDOUT_FILENO, out.data(), out.size())) {
            write_error = errno;
            break;
        }
        // The room of a large answer is not kept for the next.
        if (out.capacity() > KEPT_ANSWER)
            std::string().swap(out);
    }
    status = server.exited ? server.exit_status : 1;
    return finish_run(SERVER_COMMAND.program, status, USAGE_STATUS, write_error);
}
