// The search of a row's lines for a reading: the first place of a needle,
// CR LF ":" and at least one more byte, in a run of bytes. Most lines of a
// row share their first bytes with it: the wider kernels compare first the
// ":" and the needle's last two bytes at many places at once, and the whole
// needle only where all three agree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The kernels, for the table of kernels.h (a lookup takes the one chosen
// when it starts): where the needle, of needle_size >= 4 bytes, first
// stands in the size bytes at from, or null. The bytes read stay below
// from + size. The library's memmem, the reference; and on x86-64 sixteen
// places at a time with SSE2, 32 with AVX2.
const char* find_needle_bytes(const char* from, std::size_t size, const char* needle, std::size_t needle_size);
const char* find_needle_sse2(const char* from, std::size_t size, const char* needle, std::size_t needle_size);
const char* find_needle_avx2(const char* from, std::size_t size, const char* needle, std::size_t needle_size);

// For the wider kernels: whether the needle_size bytes at start are the
// needle. Compared here, not by memcmp: a call would take the kernel's
// vectors out of their registers for the whole loop.
[[gnu::always_inline]] inline bool holds_needle(const char* start, const char* needle, std::size_t needle_size)
{
    std::size_t at = 0;
    for (; at + 8 <= needle_size; at += 8) {
        std::uint64_t got, want;
        std::memcpy(&got, start + at, 8);
        std::memcpy(&want, needle + at, 8);
        if (got != want)
            return false;
    }
    for (; at < needle_size; ++at)
        if (start[at] != needle[at])
            return false;
    return true;
}

// The first of the places at + i, for each bit i of candidates, where the
// whole needle stands, or null.
[[gnu::always_inline]] inline const char* needle_among(const char* at, unsigned candidates, const char* needle,
                                                       std::size_t needle_size)
{
    for (; candidates != 0; candidates &= candidates - 1) {
        const char* start = at + __builtin_ctz(candidates);
        if (holds_needle(start, needle, needle_size))
            return start;
    }
    return nullptr;
}
