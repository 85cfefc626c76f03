/*
 * Scans a line once, byte by byte up to its first NUL, or passes it to the chosen kernel's scan.
 */
#include "line_shape.h"

#include "kernels.h"

LineShape shape_of_bytes(const char* line, std::size_t length)
{
    LineShape shape;
    for (std::size_t i = 0; i < length && line[i] != '\0'; ++i) {
        switch (line[i]) {
        case '\t':
            shape.has_tab = true;
            break;
        case ':':
            shape.inner_colon |= i > 0;
            break;
        case ';':
            shape.semicolons += shape.semicolons < 2;
            break;
        case '/':
            // A '/' already counted means i is at least 1, so line[i - 1] stays inside the line:
            // in "a//b" the '/' at 2 finds the one at 1.
            if (shape.slashes == 0)
                shape.first_slash = static_cast<long>(i);
            else
                shape.empty_word |= line[i - 1] == '/';
            ++shape.slashes;
            break;
        }
    }
    return shape;
}

LineShape shape_of(const char* line, std::size_t length)
{
    return chosen_kernel_set().shape(line, length);
}
