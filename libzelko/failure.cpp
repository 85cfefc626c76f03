#include "failure.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace zelko {

bool fail(Error& error, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(error.text, sizeof error.text, format, args);
    va_end(args);
    return false;
}

bool fail_in(Error& error, const char* path)
{
    char message[sizeof error.text];
    std::memcpy(message, error.text, sizeof message);
    return fail(error, "%s: %s", path, message);
}

}  // namespace zelko
