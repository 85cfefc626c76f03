/*
 * Hands out the descriptor that a compiled file is read from; standard input is lent as it is, so
 * closing leaves it open.
 */
#include "compiled_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "problem.h"
#include "system_io.h"
#include "translation.h"

int open_compiled_file(const char* program, const char* path, int& status)
{
    if (is_standard_input(path))
        return STDIN_FILENO;
    int fd = open_regular_file(path);
    if (fd < 0) {
        char problem[PROBLEM_ROOM];
        // The directory text has no conversion, so the strerror argument is simply ignored there.
        std::snprintf(problem, sizeof problem, errno == EISDIR ? _("is a directory") : _("cannot open: %s"),
                      std::strerror(errno));
        status = refuse_file(program, path, problem, ProblemKind::Unreadable);
    }
    return fd;
}

void close_compiled_file(int fd)
{
    if (fd != STDIN_FILENO)
        close(fd);
}
