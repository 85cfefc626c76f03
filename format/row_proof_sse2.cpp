// The fast path with the SSE2 kernel's words. Compiled with -msse2.
#include "byte_words_sse2.h"
#include "row_pass.h"

RowProof prove_row_lines_sse2(const LineSpan& span, int row)
{
    const HeadSse2 head = head_sse2(reinterpret_cast<const unsigned char*>(KANA_ROWS[row]));
    return prove_lines_of_row(span, row, [&head](const unsigned char* word) { return classify_word_sse2(word, head); });
}
