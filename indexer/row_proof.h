// The fast path of dicrows: proves, for a run of whole lines at once, what
// the byte-by-byte checks would find line by line, from the byte classes
// the reader found for its block.
#pragma once

#include <cstddef>

#include "entry_reader.h"

struct RowProof {
    std::size_t bytes = 0;  // the proven lines' bytes, from the start of the span
    long lines = 0;         // how many lines they are
    bool by_classes = false;  // the whole span, proven from its classes in one pass
};

// How many lines from the start of span (whole lines, as
// EntryReader::whole_lines() gives them) are entry lines that the reference
// path would accept as they stand, one after the other, in row: no longer
// than 1023 bytes, passing every syntax rule of a dictionary line, and
// headed by the row's kana. A pure function: it reads the span and its
// classes and nothing else, prints nothing, changes nothing, and may stop
// early for any reason, but always on a line boundary. A line it does not
// prove (a TAB, a NUL, a row change, a long line, anything unusual) is the
// reference path's to take. A span of well-formed lines of one row is
// proven whole in one pass over its classes; anything else is looked at
// line by line, with the reference checks.
//
// The span must start at a line start and have its classes made with the
// row's kana as line head (EntryReader::set_line_head); else nothing is
// proven. row is 0 to ROW_COUNT - 1.
RowProof prove_row_lines(const LineSpan& span, int row);

// Takes from the reader, in row, every line the fast path proves, block
// after block, until it meets a line it leaves to the reference path (or
// the end of what was read). Returns the bytes and lines taken.
RowProof take_proven_lines(EntryReader& reader, int row);

// The same function is built twice: for any processor, and (on x86-64) for
// one with the bit instructions of x86-64-v3 (BMI1, BMI2, POPCNT, LZCNT).
// prove_row_lines takes the second where the AVX2 byte-class kernel runs.
enum class RowProofVariant { Generic, X86_64_V3 };
bool row_proof_variant_available(RowProofVariant variant);
RowProofVariant row_proof_variant();
RowProof prove_row_lines_with(RowProofVariant variant, const LineSpan& span, int row);
