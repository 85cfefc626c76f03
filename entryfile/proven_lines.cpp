#include "proven_lines.h"

RowProof take_proven_lines(EntryReader& reader, int row)
{
    RowProof taken;
    for (;;) {
        LineSpan span = reader.whole_lines();
        RowProof proof = prove_row_lines(span, row);
        reader.skip_lines(proof.bytes);
        taken.bytes += proof.bytes;
        taken.lines += proof.lines;
        if (proof.bytes == 0 || proof.bytes < span.size)
            return taken;  // a line for the reference path, or the end of the block
    }
}
