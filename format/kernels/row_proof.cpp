#include "row_proof.h"

#include "entry_line.h"
#include "row_pass.h"
#include "syntax_check.h"

// Line by line (a span with a row change, or with a problem): each line as
// the reference path splits it, taken while the reference checks pass, the
// line holds no framing byte but its ':', its ';' and its CR LF, and it is
// of the row. It stops at the first line that fails: always on a line
// boundary.

namespace {

constexpr SyntaxRules DICTIONARY_RULES{true, 0};

}  // namespace

RowProof prove_lines_one_by_one(const char* bytes, std::size_t size, const unsigned char* kana)
{
    RowProof proof;
    std::size_t start = 0;
    for (std::size_t at = 0; at < size && at - start < LONGEST_LINE; ++at) {
        auto byte = static_cast<unsigned char>(bytes[at]);
        if (!is_framing_byte(byte) || byte == ';' || at == start)
            continue;  // (the rules count the ';')
        if (byte != '\r' || at + 1 >= size || bytes[at + 1] != '\n')
            break;  // a framing byte out of place
        std::size_t length = at + 2 - start;
        const char* line = bytes + start;
        if (length > LONGEST_LINE || line[0] != ':' || static_cast<unsigned char>(line[1]) != kana[0] ||
            static_cast<unsigned char>(line[2]) != kana[1] ||
            check_header_syntax(line, length, DICTIONARY_RULES) != SyntaxRule::None)
            break;
        proof.bytes = at + 2;
        proof.lines += 1;
        start = at + 2;
        at += 1;
    }
    return proof;
}

RowProof prove_row_lines_reference(const LineSpan& span, int row)
{
    const auto* kana = reinterpret_cast<const unsigned char*>(KANA_ROWS[row]);
    return prove_lines_of_row(span, row,
                              [kana](const unsigned char* word) { return classify_word_reference(word, kana); });
}

RowProof prove_row_lines_with(ByteClassKernel kernel, const LineSpan& span, int row)
{
    switch (kernel) {
#if defined(ZELKO_X86_KERNELS)
    case ByteClassKernel::Avx2:
        return prove_row_lines_avx2(span, row);
    case ByteClassKernel::Sse2:
        return prove_row_lines_sse2(span, row);
#else
    case ByteClassKernel::Avx2:
    case ByteClassKernel::Sse2:
#endif
    case ByteClassKernel::Reference:
        break;
    }
    return prove_row_lines_reference(span, row);
}

RowProof prove_row_lines(const LineSpan& span, int row)
{
    return prove_row_lines_with(byte_class_kernel(), span, row);
}
