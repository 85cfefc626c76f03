// The judge of one dictionary line: the syntax rules with empty words
// forbidden, then the row its first kana heads.
#pragma once

#include <cstddef>

#include "syntax_check.h"

inline constexpr char DICTIONARY_FILE_NAME[] = "zelko.dic";  // in the current directory
inline constexpr SyntaxRules DICTIONARY_RULES{true, 0};

struct DictionaryLine {
    SyntaxRule rule = SyntaxRule::None;  // the first syntax rule the line breaks
    int row = -1;                        // the line's row, when it passes them; -1 if its kana heads none
    bool refused() const { return rule != SyntaxRule::None || row < 0; }
};

// The verdict on a line of length bytes, its CR LF included.
DictionaryLine judge_dictionary_line(const char* line, std::size_t length);
