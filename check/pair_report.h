// The pairs of bytes that name no character (sjis_pairs.h), which the
// programs' byte rules let pass but no conversion takes: said once for a
// line, at its first such pair, with how many more the line holds.
#pragma once

#include "findings.h"

// Reports the pairs of the line at where (its bytes without the line end):
// an error when the line's program refuses the line anyway, else a warning.
// Adds nothing to a line without such pairs.
void report_no_character_pairs(const Where& where, bool refused, Findings& findings);
