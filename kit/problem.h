// Where a check or a command line describes what it refuses: a caller's
// buffer that receives one line of text, without the program's name and
// without a line end.
#pragma once

#include <cstddef>

// Room enough for any problem of these programs; a longer one is cut.
inline constexpr std::size_t PROBLEM_ROOM = 512;

// What a problem says of the file it is about: that the file was read and
// is wrong, or that it could not be read at all (it cannot be opened or
// read, or is a directory). A program ends differently on each.
enum class ProblemKind { Wrong, Unreadable };

struct Problem {
    char* text;
    std::size_t size;
    ProblemKind* kind = nullptr;  // receives the kind, unless null
};

// Writes the formatted problem into its room, cut to fit, and its kind,
// Wrong; returns false, so that a check can end with `return refuse(...)`.
// The room must hold at least one byte.
bool refuse(Problem problem, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The same for a file that could not be read: its kind is Unreadable.
bool refuse_unreadable(Problem problem, const char* format, ...) __attribute__((format(printf, 2, 3)));
