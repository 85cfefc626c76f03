// Where a check or a command line describes what it refuses: a caller's
// buffer that receives one line of text, without the program's name and
// without a line end.
#pragma once

#include <cstddef>

// Room enough for any problem of these programs; a longer one is cut.
inline constexpr std::size_t PROBLEM_ROOM = 512;

struct Problem {
    char* text;
    std::size_t size;
};

// Writes the formatted problem into its room, cut to fit; returns false,
// so that a check can end with `return refuse(...)`. The room must hold at
// least one byte.
bool refuse(Problem problem, const char* format, ...) __attribute__((format(printf, 2, 3)));
