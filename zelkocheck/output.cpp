/*
 * Gathers standard output in one static 64 KiB block, which put fills and write_gathered empties.
 * The put functions report no failure; it is kept until flush_output returns it. That call must
 * come last, since nothing here writes the block at exit.
 */
#include "output.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "system_io.h"

static char gathered[1 << 16];
static std::size_t filled = 0;
static bool failed = false;
static int failure = 0;  // errno of the failed write

// Writes the gathered bytes out; the first failure is kept, and later
// bytes are dropped.
static void write_gathered()
{
    if (!failed && filled > 0 && !write_all(STDOUT_FILENO, gathered, filled)) {
        failed = true;
        failure = errno;
    }
    // Emptied even after a failure, so that put finds room again and its loop ends.
    filled = 0;
}

void put(const char* bytes, std::size_t count)
{
    // From an empty block, 70000 bytes go as 65536, a write, then 4464 left gathered.
    while (count > 0) {
        if (filled == sizeof gathered)
            write_gathered();
        std::size_t take = count < sizeof gathered - filled ? count : sizeof gathered - filled;
        std::memcpy(gathered + filled, bytes, take);
        filled += take;
        bytes += take;
        count -= take;
    }
}

void put_text(const char* text)
{
    put(text, std::strlen(text));
}

void put_message(Message message, ...)
{
    char text[1024];
    std::va_list arguments;
    va_start(arguments, message);
    int size = std::vsnprintf(text, sizeof text, message_format(message), arguments);
    va_end(arguments);
    // A size of 1024 or more means the text was cut to 1023 bytes.
    if (size > 0)
        put(text, static_cast<std::size_t>(size) < sizeof text ? static_cast<std::size_t>(size) : sizeof text - 1);
}

bool flush_output()
{
    write_gathered();
    // Calls since the failed write may have changed errno.
    if (failed)
        errno = failure;
    return !failed;
}

void say_error(Message message, ...)
{
    write_gathered();
    std::va_list arguments;
    va_start(arguments, message);
    std::vfprintf(stderr, message_format(message), arguments);
    va_end(arguments);
}
