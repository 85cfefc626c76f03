#include "line_separators.h"

#include <cassert>

#include "kernels.h"

LineSeparators separators_of(const char* line, const char* end)
{
    return chosen_kernel_set().separators(line, end);
}

LineSeparators separators_from(LineSeparators found, const char* line, std::size_t at, [[maybe_unused]] const char* end)
{
    for (;; ++at) {
        assert(line + at < end);
        char byte = line[at];
        if (byte == '\n') {
            found.lf = at;
            return found;
        }
        if (byte == ';') {
            if (found.semicolon == 0)
                found.semicolon = at;
        } else if (byte == '/') {
            if (found.slashes < SLASHES_KEPT)
                found.slash[found.slashes] = static_cast<std::uint16_t>(at);
            found.slashes += 1;
        }
    }
}

LineSeparators separators_of_bytes(const char* line, const char* end)
{
    return separators_from(LineSeparators{}, line, 0, end);
}
