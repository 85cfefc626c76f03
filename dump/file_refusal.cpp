/*
 * Reports a file that a dump program cannot use and turns the problem into an exit status, which
 * is returned so that the caller can still clean up.
 */
#include "file_refusal.h"

#include <cstdio>

#include "run_end.h"
#include "run_messages.h"

static int status_of(ProblemKind kind)
{
    return kind == ProblemKind::Unreadable ? TROUBLE : FAILED;
}

static ProblemKind kind_of(zelko_status status)
{
    // A status not listed here counts as Wrong and so ends as FAILED.
    bool unreadable = status == ZELKO_CANNOT_OPEN || status == ZELKO_CANNOT_READ || status == ZELKO_NOT_REGULAR_FILE;
    return unreadable ? ProblemKind::Unreadable : ProblemKind::Wrong;
}

int status_of_failure(zelko_status status)
{
    return status_of(kind_of(status));
}

int refuse_file(const char* program, const char* path, const char* problem, ProblemKind kind)
{
    say_file_problem(program, shown_name(path), problem);
    return status_of(kind);
}

int refuse_library_error(const char* program, const zelko_error& error)
{
    // Keeps rows already printed ahead of the message.
    flush_standard_output();
    std::fprintf(stderr, "%s: %s\n", program, error.message);
    return status_of_failure(error.status);
}
