/*
 * Formats a refusal into the caller's buffer and records its kind; both variadic functions hand
 * their arguments to one writer.
 */
#include "problem.h"

#include <cassert>
#include <cstdarg>
#include <cstdio>

static void write_problem(Problem problem, ProblemKind kind, const char* format, va_list args)
{
    assert(problem.text != nullptr && problem.size > 0);
    // Cuts to size - 1 characters and adds the null, so the text is terminated even when cut.
    std::vsnprintf(problem.text, problem.size, format, args);
    if (problem.kind)
        *problem.kind = kind;
}

bool refuse(Problem problem, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write_problem(problem, ProblemKind::Wrong, format, args);
    va_end(args);
    return false;
}

bool refuse_unreadable(Problem problem, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write_problem(problem, ProblemKind::Unreadable, format, args);
    va_end(args);
    return false;
}
