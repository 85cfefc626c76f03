// How the dump programs end on a file they cannot show.
#pragma once

#include "option_parse.h"

// Exit statuses: a damaged file, a mismatch or lost output is a failure, a
// file that cannot be read is trouble, as a wrong command line is.
enum DumpStatus { SHOWN = 0, FAILED = 1, TROUBLE = USAGE_STATUS };

// Says on standard error what is wrong with the file at path ("-": standard
// input); returns the status that earns.
int refuse_file(const char* program, const char* path, const char* problem);
