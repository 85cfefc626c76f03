/*
 * Finds a line's separators through the kernel chosen at run time or through the byte-wise
 * reference.
 */
#include "line_separators.h"

#include "kernels.h"

LineSeparators separators_of(const char* line, const char* end)
{
    return chosen_kernel_set().separators(line, end);
}

LineSeparators separators_of_bytes(const char* line, const char* end)
{
    LineSeparators found;
    separators_from(found, line, 0, end);
    return found;
}
