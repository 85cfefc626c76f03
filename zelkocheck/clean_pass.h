// A first pass over a dictionary at dicrows' own speed, for the common case
// of a file with nothing to report but its missing rows.
#pragma once

#include "dictionary_check.h"

// Reads the dictionary at path as dicrows does, fast path included, into
// check (which must be fresh). True if every line is an entry that dicrows
// accepts and that no checker rule remarks on: no NUL byte, no Ctrl-Z,
// rows in order and none but the last too large. Then only
// finish_dictionary is left to do. False (check to be started afresh) if
// the file needs the full pass, which finds and reports what there is.
bool take_clean_dictionary(const char* path, DictionaryCheck& check);
