// Findings held back in an unlinked temporary file, in the order they were
// put in, until they are printed merged with those found at the end.
#pragma once

#include <cstdio>

#include "findings.h"

struct FindingSpool {
    std::FILE* file = nullptr;
    Finding held;          // the finding read ahead
    bool has_held = false;
};

// Opens an empty spool. False if no temporary file can be made (errno says why).
bool open_spool(FindingSpool& spool);

// Adds a finding at the end. A spool that cannot be written drops it.
void spool_finding(FindingSpool& spool, const Finding& finding);

// From here on the findings are read back, from the first.
void start_reading_spool(FindingSpool& spool);

// The next finding, or nullptr after the last; next_spooled moves past it.
const Finding* peek_spooled(FindingSpool& spool);
void next_spooled(FindingSpool& spool);

void close_spool(FindingSpool& spool);
