// The view of an index for a person.
#pragma once

#include <cstdio>

#include "zelko/zelko.h"

// Writes a heading, then one line per row: its number and head, SS, EB,
// SN, RB, and the byte range [start, end) with its size, or "empty".
void print_index(const zelko_index* index, std::FILE* out);
