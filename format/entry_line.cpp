#include "entry_line.h"

#include <cstring>

LineEnd find_line_end(const char* bytes, std::size_t count)
{
    // The first CR LF within the longest line, then a Ctrl-Z before it: so
    // a short line costs the bytes it holds, not the longest line's.
    const std::size_t lines = count < LONGEST_LINE ? count : LONGEST_LINE;
    std::size_t end = 0;  // just after the CR LF, or 0 if none
    for (std::size_t at = 1; at < lines;) {
        const void* lf = std::memchr(bytes + at, '\n', lines - at);
        if (!lf)
            break;
        at = static_cast<std::size_t>(static_cast<const char*>(lf) - bytes);
        if (bytes[at - 1] == '\r') {
            end = at + 1;
            break;
        }
        at += 1;
    }
    // Without a line end the byte after a full line is looked at too, but
    // only for a Ctrl-Z: a line is too long only when something other than
    // the end of the input follows.
    const std::size_t reach = end > 0 ? end : count < LONGEST_LINE + 1 ? count : LONGEST_LINE + 1;
    if (const void* mark = std::memchr(bytes, END_OF_FILE_MARK, reach))
        return {LineEnd::Kind::EndMark, static_cast<std::size_t>(static_cast<const char*>(mark) - bytes)};
    if (end > 0)
        return {LineEnd::Kind::Line, end};
    if (count > LONGEST_LINE)
        return {LineEnd::Kind::TooLong, LONGEST_LINE};
    return {LineEnd::Kind::Partial, count};
}
