// The fast path with the AVX2 kernel's words. Compiled with -mavx2 and the
// bit instructions of x86-64-v3 (-mbmi -mbmi2 -mpopcnt -mlzcnt), and called
// only where the processor has them all.
#include "byte_words_avx2.h"
#include "row_pass.h"

RowProof prove_row_lines_avx2(const LineSpan& span, int row)
{
    const HeadAvx2 head = head_avx2(reinterpret_cast<const unsigned char*>(KANA_ROWS[row]));
    return prove_lines_of_row(span, row, [&head](const unsigned char* word) { return classify_word_avx2(word, head); });
}
