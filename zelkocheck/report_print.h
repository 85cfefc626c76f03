// The report of one file on standard output, in the shape compilers use,
// so that editors jump to each problem:
//
//   FILE:LINE:COLUMN: error: TEXT     (or warning:)
//   the line, as UTF-8
//   a caret under the column
//
// and FILE: error: TEXT for a problem of the whole file.
#pragma once

#include "findings.h"

void print_finding(const char* file, const Finding& finding);

// The line that ends a file's report early, after errors errors.
void print_stop(const char* file, int errors);

// The last line of the report of a file that has problems.
void print_summary(const char* file, int errors, int warnings);
