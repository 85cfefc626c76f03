#include "failure.h"

#include <cstdarg>
#include <cstdio>

#include "translated.h"

namespace zelko {

zelko_status fail(zelko_error* error, zelko_status status, const char* format, ...)
{
    if (!error)
        return status;
    error->status = status;
    va_list args;
    va_start(args, format);
    std::vsnprintf(error->message, sizeof error->message, _(format), args);
    va_end(args);
    return status;
}

void keep_path(char (&kept)[PATH_SHOWN_MAX], const char* path)
{
    std::snprintf(kept, sizeof kept, "%s", path);
}

}  // namespace zelko
