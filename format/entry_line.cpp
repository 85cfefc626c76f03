#include "entry_line.h"

#include <cstring>

LineEnd find_line_end(const char* bytes, std::size_t count)
{
    // The byte after a full line may only be looked at for a Ctrl-Z: a
    // line is too long only when something other than the end follows.
    const std::size_t reach = count < LONGEST_LINE + 1 ? count : LONGEST_LINE + 1;
    const void* mark = std::memchr(bytes, END_OF_FILE_MARK, reach);
    const std::size_t before = mark ? static_cast<std::size_t>(static_cast<const char*>(mark) - bytes) : reach;
    const std::size_t lines = before < LONGEST_LINE ? before : LONGEST_LINE;
    for (std::size_t at = 1; at < lines;) {
        const void* lf = std::memchr(bytes + at, '\n', lines - at);
        if (!lf)
            break;
        at = static_cast<std::size_t>(static_cast<const char*>(lf) - bytes);
        if (bytes[at - 1] == '\r')
            return {LineEnd::Kind::Line, at + 1};
        at += 1;
    }
    if (mark)
        return {LineEnd::Kind::EndMark, before};
    if (count > LONGEST_LINE)
        return {LineEnd::Kind::TooLong, LONGEST_LINE};
    return {LineEnd::Kind::Partial, count};
}
