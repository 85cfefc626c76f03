// The dictionary rules of dicrows that judge one line, applied to every
// line and going on after each problem: the syntax rules with empty words
// forbidden and the row key. (The rows are dictionary_end.h's.)
#pragma once

#include <cstddef>

#include "findings.h"
#include "dictionary_line.h"

// Adds the problem of a refused line; where names the line and its text.
void report_entry(const DictionaryLine& verdict, const Where& where, std::size_t length, Findings& findings);

