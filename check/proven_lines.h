// The proven lines of a span, read once for their repeats: where each
// ends, its fingerprints, and whether it may repeat a word, in a batch, so
// that the look-ups of a batch wait for memory together.
#pragma once

#include <cstddef>
#include <cstdint>

#include "repeat_check.h"

inline constexpr std::size_t PROVEN_BATCH = 16;

struct ProvenLine {
    const char* text = nullptr;
    std::uint32_t length = 0;  // without the CR LF
    bool may_repeat_word = false;  // two of its words alike in length and first bytes
    EntryKeys keys;
};

// Reads up to most lines from at, each a well-formed entry ending in CR
// LF, before end (which is at a line end) into lines; returns how many,
// and where the next starts in *next.
std::size_t read_proven_lines(const char* at, const char* end, ProvenLine* lines, std::size_t most,
                              const char** next);
