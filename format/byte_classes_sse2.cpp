// The SSE2 kernel. Compiled with -msse2 (the baseline of x86-64); its words
// are those of byte_words_sse2.h.
#include "byte_classes.h"

#include "byte_words_sse2.h"

bool classify_bytes_sse2(const unsigned char* bytes, std::size_t words, const unsigned char* head, ByteClasses* out)
{
    const HeadSse2 heads = head_sse2(head);
    __m128i end_marks = _mm_setzero_si128();
    for (std::size_t word = 0; word < words; ++word) {
        const unsigned char* from = bytes + word * CLASS_WORD_BYTES;
        out[word] = classify_word_sse2(from, heads);
        for (unsigned quarter = 0; quarter < CLASS_WORD_BYTES; quarter += 16)
            end_marks = _mm_or_si128(end_marks, equal_sse2(at_sse2(from + quarter), 0x1A));
    }
    return _mm_movemask_epi8(end_marks) != 0;
}
