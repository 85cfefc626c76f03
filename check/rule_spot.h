// Where in a line the syntax rule that it breaks shows, for the column of
// a report: the rules themselves only say which rule failed.
#pragma once

#include <cstddef>

#include "syntax_check.h"

struct RuleSpot {
    long column = 1;      // 1-based byte column of the offending byte
    int words = 0;        // WrongWordCount: the words the line has
    bool no_slash = false;  // NoFinalSlash: the line has no '/' at all (before a NUL)
};

// The spot of rule in a line of length bytes, its CR LF included, for which
// check_header_syntax returned rule (not None) under rules. Like the rules,
// it looks only at the bytes before a NUL, but for the final slash.
RuleSpot rule_spot(const char* line, std::size_t length, SyntaxRule rule, const SyntaxRules& rules);
