// The search of a row's lines for a reading: the first place of a needle,
// CR LF ":" and at least one more byte, in a run of bytes. Most lines of a
// row share their first bytes with it: the wider kernels compare first the
// ":" and the needle's last two bytes at many places at once, and the whole
// needle only where all three agree.
#pragma once

#include <cassert>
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

// The rest is for the wider kernels, each of which instantiates
// find_needle_wide with Lanes of its own.

// Whether the needle_size bytes at start are the needle. Compared here,
// not by memcmp: a call would take the kernel's vectors out of their
// registers for the whole loop.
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

// The wider kernels' loop, with Lanes a class of the kernel's file (in an
// unnamed namespace, so that each instantiation is its file's own): built of
// the needle, candidates(at) gives a bit i for each place at + i, of the
// Lanes::WIDTH from at, where the ":" and the needle's last two bytes stand.
// Where fewer places are left, the reference takes the rest.
template <typename Lanes>
[[gnu::always_inline]] inline const char* find_needle_wide(const char* from, std::size_t size, const char* needle,
                                                           std::size_t needle_size)
{
    assert(needle_size >= 4);
    if (size < needle_size)
        return nullptr;
    const char* last_start = from + (size - needle_size);  // the last place the needle can start
    const char* at = from;
    const Lanes lanes(needle, needle_size);
    // The loads stay inside the bytes: the last of a pass reads
    // at + WIDTH - 1 + needle_size - 1, at most last_start + needle_size - 1.
    for (; at + Lanes::WIDTH <= last_start + 1; at += Lanes::WIDTH) {
        unsigned candidates = lanes.candidates(at);
        // Rare: the loop stays one straight run without it.
        if (__builtin_expect(candidates != 0, 0)) {
            if (const char* start = needle_among(at, candidates, needle, needle_size))
                return start;
        }
    }
    if (at > last_start)
        return nullptr;
    return find_needle_bytes(at, static_cast<std::size_t>(last_start - at) + needle_size, needle, needle_size);
}
