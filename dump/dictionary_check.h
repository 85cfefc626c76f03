// Checks a dictionary against its index: the lines inside each row's
// byte range must be exactly the entries of that row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "index_image.h"

struct DictionarySummary {
    long lines = 0;          // entry lines read
    std::int64_t bytes = 0;  // their length in all, up to the end or a Ctrl-Z
    int rows = 0;            // rows with entries
};

// Reads the dictionary at path once, in blocks, splitting it into lines as
// the index builder does (a line ends at an LF that follows a CR of the
// same line; a Ctrl-Z ends the input). Returns true if each line lies
// wholly inside the range of its own row and the ranges end where the
// lines do. Otherwise returns false with one line in error about the first
// mismatch, with line numbers counted from 1 and offsets from 0. The index
// must have passed check_index.
bool check_dictionary(const char* path, const Index& index, DictionarySummary& summary, char* error,
                      std::size_t error_size);
