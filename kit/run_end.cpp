#include "run_end.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "translation.h"

// The errno of the first flush of standard output that failed, 0 if none
// did: a later flush has nothing left to write, and would not say why.
static int flush_error = 0;

void flush_standard_output()
{
    if (std::fflush(stdout) != 0 && flush_error == 0)
        flush_error = errno != 0 ? errno : EIO;
}

int finish_run(const char* program, int status, int lost_status, int write_error)
{
    flush_standard_output();
    int error = write_error != 0 ? write_error : flush_error;
    // A write that failed while stdio wrote out a full buffer leaves only
    // the stream's error flag.
    if (error == 0 && std::ferror(stdout))
        error = EIO;
    if (error == 0)
        return status;
    std::fprintf(stderr, _("%s: cannot write standard output: %s\n"), program, std::strerror(error));
    return status > lost_status ? status : lost_status;
}
