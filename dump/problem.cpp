/*
 * Formats a refusal into the caller's buffer, cutting text that does not fit.
 */
#include "problem.h"

#include <cstdarg>
#include <cstdio>

bool refuse(Problem problem, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(problem.text, problem.size, format, args);
    va_end(args);
    return false;
}
