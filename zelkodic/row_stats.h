// The rows of a dictionary shown to a person, in UTF-8: for each row with
// entries its entries, bytes, room left under ROW_SIZE_LIMIT and a bar of
// how full it is; the rows within 5 % of their limit (or over it) marked;
// the last row with entries shown without a limit; then the rows without
// entries.
#pragma once

#include <string>

#include "dictionary_make.h"

// The head of a row as UTF-8.
std::string row_head(int row);

// The table, its lines ending in LF.
std::string row_stats(const MadeDictionary& made);
