/*
 * Formats a refusal into the caller's buffer, where vsnprintf cuts a long text and still ends it
 * with NUL.
 */
#include "problem.h"

#include <cassert>
#include <cstdarg>
#include <cstdio>

bool refuse(Problem problem, const char* format, ...)
{
    assert(problem.text != nullptr && problem.size > 0);
    va_list args;
    va_start(args, format);
    std::vsnprintf(problem.text, problem.size, format, args);
    va_end(args);
    return false;
}
