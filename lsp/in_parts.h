// Work on many lines at once: the lines of a whole text of megabytes are
// compared and judged on several cores, cut into parts that no two
// threads share. Below a size where a thread costs more than it saves, or
// where no thread can start, all of it runs on the caller's thread.
#pragma once

#include <cstddef>

// The most parts a piece of work is cut into.
inline constexpr int MOST_PARTS = 8;

// The least a part takes, in bytes of a text and in lines. A fuzzing build
// takes a few, so that its small inputs go the way of large texts too.
#ifdef ZELKO_SMALL_PARTS
inline constexpr std::size_t PART_BYTES = 64;
inline constexpr std::size_t PART_LINES = 4;
#else
inline constexpr std::size_t PART_BYTES = std::size_t{1} << 18;
inline constexpr std::size_t PART_LINES = 8192;
#endif

// How many parts count items make: one for each least items, at most
// MOST_PARTS and the processors online, at least one.
int parts_for(std::size_t count, std::size_t least);

// Runs work(context, part, from, to) once for each part of [0, count) cut
// into parts (at most MOST_PARTS): part 0 on the caller's thread, the
// others on threads of their own (or on the caller's, after part 0, when
// one does not start). All are done when it returns.
using PartWork = void (*)(void* context, int part, std::size_t from, std::size_t to);
void run_parts(int parts, std::size_t count, PartWork work, void* context);

// The same for a callable work(part, from, to).
template <typename Work>
void in_parts(int parts, std::size_t count, Work& work)
{
    run_parts(parts, count, [](void* context, int part, std::size_t from, std::size_t to) {
        (*static_cast<Work*>(context))(part, from, to);
    }, &work);
}
