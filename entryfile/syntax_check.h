// The shape every entry line must have:
//   ":" header-text ";" "/" word "/" ... word "/" CR LF
#pragma once

#include <cstddef>

#include "entry_reader.h"

struct SyntaxRules {
    bool forbid_empty_word;  // "//" is an error
    int required_words;      // exact number of words, or 0 for any number
};

// Returns if the line passes; otherwise ends the run with the fatal report
// of the first rule it breaks. The line lies in a reader's buffer, NUL-
// terminated, and its length includes the CR LF; a NUL byte inside it hides
// the rest of the line from every rule but the one for the final slash.
void check_header_syntax(const char (&line)[LINE_BUFFER_SIZE], std::size_t length, long line_number,
                         const SyntaxRules& rules);
