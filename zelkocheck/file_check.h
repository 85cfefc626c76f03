// Checks one file, dictionary or definition, and prints its report.
#pragma once

#include "file_kind.h"

struct FileOutcome {
    int errors = 0;
    int warnings = 0;
    bool unreadable = false;  // it could not be opened or read (said on standard error)
};

// Checks the file at path; max_errors > 0 stops after that many errors.
// A dictionary's rows near their limit are one note, or with room_each a
// note each.
FileOutcome check_file(const char* path, FileKind kind, int max_errors, bool room_each = false);
