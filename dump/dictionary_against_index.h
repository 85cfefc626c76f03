// Checks a dictionary against its index: the lines inside each row's
// byte range must be exactly the entries of that row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "problem.h"
#include "zelko/zelko.h"

struct DictionarySummary {
    long lines = 0;          // entry lines read
    std::int64_t bytes = 0;  // their length in all, up to the end or a Ctrl-Z
    int rows = 0;            // rows with entries
};

// Reads the dictionary at path once, with the entry reader and the syntax
// rules of the index builder. Returns true if every line is an entry that
// lies wholly inside the range of its own row and the ranges end where the
// lines do. Otherwise returns false with the first problem, its line
// numbers counted from 1 and its offsets from 0. The index must have
// passed check_index.
bool check_dictionary(const char* path, const zelko_index* index, DictionarySummary& summary, Problem problem);
