// How the dump programs end on a file they cannot show.
#pragma once

#include "option_parse.h"
#include "problem.h"
#include "zelko/zelko.h"

// Exit statuses: a damaged file, a mismatch or lost output is a failure, a
// file that cannot be read is trouble, as a wrong command line is.
enum DumpStatus { SHOWN = 0, FAILED = 1, TROUBLE = USAGE_STATUS };

// Says on standard error what is wrong with the file at path ("-": standard
// input); returns the status its kind earns.
int refuse_file(const char* program, const char* path, const char* problem, ProblemKind kind);

// The status that a failure of the library earns: trouble for a file that
// it could not open or read, or would not read as no regular file; a
// failure for one that it read and found wrong.
int status_of_failure(zelko_status status);

// Says what the library found wrong (its message names the file); returns
// status_of_failure of it.
int refuse_library_error(const char* program, const zelko_error& error);
