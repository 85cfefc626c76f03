// The order a dictionary is formatted in: entries of one reading joined
// (the words in the order they first appear, a repeated word once), the
// entries in descending Shift-JIS byte order of their readings, which is
// the order of the row table, and an entry too long for one line split
// over lines of the same reading, next to each other.
#pragma once

#include <string>
#include <vector>

// The lines of a dictionary in that order, each CR LF included, from its
// lines (each CR LF included), which must all be entry lines that pass
// the rules. False, with ordered untouched, for a line that is none.
bool order_dictionary(const std::vector<std::string>& lines, std::vector<std::string>& ordered);
