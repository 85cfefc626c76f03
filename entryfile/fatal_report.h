// The three-line report that ends a run on a bad entry line.
#pragma once

#include <cstddef>
#include <string_view>

#include "syntax_check.h"

// Prints "[Line:N]" and the line's length bytes up to their first NUL byte,
// then "\n": the second line of the fatal report and of the order report.
void print_entry_line(long line_number, const char* line, std::size_t length);

// Prints the format banner, "[Line:N]" with the line's length bytes up to
// their first NUL byte, then the detail message, whose %s (if it has one)
// is filled with the bytes of quoted. The caller then ends the run.
void print_fatal_report(const char* detail, long line_number, const char* line, std::size_t length,
                        std::string_view quoted = {});

// The detail line of the fatal report for a broken rule (not None).
const char* syntax_rule_message(SyntaxRule rule);
