#include "row_proof.h"

#include "dictionary_line.h"
#include "entry_line.h"
#include "kernels.h"
#include "row_pass.h"

// Whether the line holds a framing byte (byte_classes.h) but its ':', its
// ';' and its CR LF: a TAB, a NUL or a Ctrl-Z, which the reference path
// reads or reports on its own terms.
static bool has_stray_framing(const char* line, std::size_t length)
{
    for (std::size_t at = 1; at + 2 < length; ++at) {
        auto byte = static_cast<unsigned char>(line[at]);
        if (is_framing_byte(byte) && byte != ';')
            return true;
    }
    return false;
}

// Line by line (a span with a row change, or with a problem): each line as
// the line rules split it, taken while the reference path's judge accepts
// it in the row and it holds no stray framing byte. It stops at the first
// line that fails: always on a line boundary.
RowProof prove_lines_one_by_one(const char* bytes, std::size_t size, int row)
{
    RowProof proof;
    while (proof.bytes < size) {
        const char* line = bytes + proof.bytes;
        LineEnd end = find_line_end(line, size - proof.bytes);
        if (end.kind != LineEnd::Kind::Line)
            break;
        DictionaryLine judged = judge_dictionary_line(line, end.length);
        if (judged.refused() || judged.row != row || has_stray_framing(line, end.length))
            break;
        proof.bytes += end.length;
        proof.lines += 1;
    }
    return proof;
}

RowProof prove_row_lines_reference(const LineSpan& span, int row)
{
    const auto* kana = reinterpret_cast<const unsigned char*>(KANA_ROWS[row]);
    return prove_lines_of_row(span, row,
                              [kana](const unsigned char* word) { return classify_word_reference(word, kana); });
}

RowProof prove_row_lines_with(Kernel kernel, const LineSpan& span, int row)
{
    return kernel_set(kernel).prove(span, row);
}

RowProof prove_row_lines(const LineSpan& span, int row)
{
    return chosen_kernel_set().prove(span, row);
}
