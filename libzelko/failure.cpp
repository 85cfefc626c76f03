#include "failure.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "translated.h"

namespace zelko {

namespace {

// Copies text into the room bytes at message, cut to them, with each
// control character (a path may hold a newline or a TAB) written as its
// escape, so that the message stays one line.
void put_one_line(char* message, std::size_t room, const char* text)
{
    std::size_t used = 0;
    for (const unsigned char* at = reinterpret_cast<const unsigned char*>(text); *at; ++at) {
        char shown[5] = {static_cast<char>(*at)};
        std::size_t size = 1;
        if (*at == '\n' || *at == '\t' || *at == '\r') {
            shown[0] = '\\';
            shown[1] = *at == '\n' ? 'n' : *at == '\t' ? 't' : 'r';
            size = 2;
        } else if (*at < 0x20 || *at == 0x7F) {
            std::snprintf(shown, sizeof shown, "\\x%02X", *at);
            size = 4;
        }
        if (used + size >= room)
            break;
        std::memcpy(message + used, shown, size);
        used += size;
    }
    message[used] = '\0';
}

}  // namespace

zelko_status fail(zelko_error* error, zelko_status status, const char* format, ...)
{
    if (!error)
        return status;
    error->status = status;
    char text[ZELKO_MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, _(format), args);
    va_end(args);
    put_one_line(error->message, sizeof error->message, text);
    return status;
}

char* copy_of(const char* text)
{
    std::size_t size = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[size];
    if (copy)
        std::memcpy(copy, text, size);
    return copy;
}

// snprintf keeps the NUL: of a 300-byte path the first 255 bytes stay.
void keep_path(char (&kept)[PATH_SHOWN_MAX], const char* path)
{
    std::snprintf(kept, sizeof kept, "%s", path);
}

}  // namespace zelko
