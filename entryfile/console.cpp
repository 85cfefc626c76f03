/*
 * Sends text to standard output with each LF widened to CR LF, and ends the process. Everything
 * printed, including %s arguments and formatted numbers, passes through out_bytes, which does the
 * widening. Write results are not checked on the way; end_run looks at the stream's error state
 * once, at the end.
 */
#include "console.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "system_io.h"

void console_start()
{
    ignore_write_signals();
}

void out_bytes(const char* bytes, std::size_t count)
{
    while (count > 0) {
        const char* lf = static_cast<const char*>(std::memchr(bytes, '\n', count));
        // For "a\nb" the first run is "a", then CR LF goes out in place of the LF, and the next
        // turn writes "b" and returns.
        std::size_t run = lf ? static_cast<std::size_t>(lf - bytes) : count;
        std::fwrite(bytes, 1, run, stdout);
        if (!lf)
            return;
        std::fwrite("\r\n", 1, 2, stdout);
        bytes += run + 1;
        count -= run + 1;
    }
}

void out_text(const char* text)
{
    out_bytes(text, std::strlen(text));
}

// One conversion of out_format: the text after '%' up to the conversion
// letter is copied into a small printf format of its own.
static const char* out_conversion(const char* directive, va_list* args)
{
    // At most seven width digits are copied, so with '%', 'l' and 'd' ten characters are used and
    // the zeroed rest ends the string.
    char format[16] = "%";
    std::size_t used = 1;
    while (*directive >= '0' && *directive <= '9' && used < 8)
        format[used++] = *directive++;
    bool is_long = *directive == 'l';
    if (is_long)
        format[used++] = *directive++;

    char number[32];
    switch (*directive) {
    case 's':
        out_text(va_arg(*args, const char*));
        break;
    case 'd':
        format[used++] = 'd';
        if (is_long)
            std::snprintf(number, sizeof number, format, va_arg(*args, long));
        else
            std::snprintf(number, sizeof number, format, va_arg(*args, int));
        out_text(number);
        break;
    case '%':
        out_bytes("%", 1);
        break;
    default:
        std::abort();  // the message tables use no other conversion
    }
    return directive + 1;
}

void out_format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    while (const char* percent = std::strchr(format, '%')) {
        out_bytes(format, static_cast<std::size_t>(percent - format));
        format = out_conversion(percent + 1, &args);
    }
    out_text(format);
    va_end(args);
}

[[noreturn]] void end_run(RunEnd end)
{
    // ferror also catches a write that failed earlier, which a last successful flush would not
    // show. The flush must come first, since _Exit need not write out buffered data.
    bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    std::_Exit(end == RunEnd::Success && written ? 0 : 1);
}
