// The report of a syntax rule that an entry line breaks, common to
// dictionaries and definitions.
#pragma once

#include <cstddef>

#include "findings.h"
#include "syntax_check.h"

// Adds the error of rule (not None), which the line of length bytes (CR LF
// included) at where.text breaks under rules, at the column where it shows.
void report_syntax(SyntaxRule rule, const SyntaxRules& rules, Where where, std::size_t length, Findings& findings);
