#include "run_end.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int finish_run(const char* program, int status, int lost_status, int write_error)
{
    int flush_error = std::fflush(stdout) != 0 ? errno : 0;
    int error = write_error != 0 ? write_error : flush_error;
    // A write that failed before the flush leaves only the stream's error flag.
    if (error == 0 && std::ferror(stdout))
        error = EIO;
    if (error == 0)
        return status;
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", program, std::strerror(error));
    return lost_status;
}
