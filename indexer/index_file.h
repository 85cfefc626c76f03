// Writes the index of a tracked dictionary, laid out as index_format.h says.
#pragma once

#include "index_format.h"
#include "replace_file.h"
#include "row_tracker.h"

// The record of one row: the low 16 bits of each field.
void encode_record(const RowRecord& record, unsigned char out[INDEX_RECORD_SIZE]);

// Replaces "zelko.idx" in the current directory with the records of all rows.
ReplaceResult write_index(const RowRecord records[ROW_COUNT]);
