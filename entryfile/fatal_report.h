// The three-line report that ends a run on a bad entry line.
#pragma once

// Prints the format banner, "[Line:N]" with the line (up to its first NUL
// byte), then the detail message, and ends the run as a failure. When
// detail_arg is given, the detail is a format with one %s that it fills.
[[noreturn]] void fail_entry(const char* detail, long line_number, const char* line,
                             const char* detail_arg = nullptr);
