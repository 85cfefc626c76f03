// The fast path of the dictionary: proves, for a run of whole lines at once, what
// the byte-by-byte checks would find line by line, classifying the bytes
// itself (byte_classes.h) as it reads them.
#pragma once

#include <cstddef>

#include "byte_classes.h"
#include "line_span.h"

struct RowProof {
    std::size_t bytes = 0;  // the proven lines' bytes, from the start of the span
    long lines = 0;         // how many lines they are
    bool by_classes = false;  // the whole span, proven from its classes in one pass
};

// How many lines from the start of span (whole lines, as
// EntryReader::whole_lines() gives them) are entry lines that the reference
// path would accept as they stand, one after the other, in row: no longer
// than 1023 bytes, passing every syntax rule of a dictionary line, and
// headed by the row's kana. A pure function: it reads the span and the
// bytes around it that its words take in, and nothing else, prints
// nothing, changes nothing, and may stop early for any reason, but always
// on a line boundary. A line it does not prove (a TAB, a NUL, a Ctrl-Z, a
// row change, a long line, anything unusual) is the reference path's to
// take. A span of well-formed lines of one row is proven whole in one pass;
// anything else is looked at line by line, with the reference checks.
// row is 0 to ROW_COUNT - 1.
RowProof prove_row_lines(const LineSpan& span, int row);

// The same with the words of the kernel named, which must be available
// (kernel_available): for tests. prove_row_lines uses the
// kernel that classify_bytes uses.
RowProof prove_row_lines_with(Kernel kernel, const LineSpan& span, int row);

// The builds, for the table of kernels.h (the SSE2 and AVX2 ones only in
// builds for x86-64).
RowProof prove_row_lines_reference(const LineSpan& span, int row);
RowProof prove_row_lines_sse2(const LineSpan& span, int row);
RowProof prove_row_lines_avx2(const LineSpan& span, int row);
