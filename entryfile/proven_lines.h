// The fast path glued to the reader: the lines of a row taken whole, block
// after block, as far as the proof reaches.
#pragma once

#include "entry_reader.h"
#include "row_proof.h"

// Takes from the reader, in row, every line the fast path proves, block
// after block, until it meets a line it leaves to the reference path (or
// the end of what was read). Returns the bytes and lines taken.
RowProof take_proven_lines(EntryReader& reader, int row);
