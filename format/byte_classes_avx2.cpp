// The AVX2 kernel. Compiled with -mavx2 and called only where the processor
// has AVX2; its words are those of byte_words_avx2.h.
#include "byte_classes.h"

#include "byte_words_avx2.h"

bool classify_bytes_avx2(const unsigned char* bytes, std::size_t words, const unsigned char* head, ByteClasses* out)
{
    const HeadAvx2 heads = head_avx2(head);
    __m256i end_marks = _mm256_setzero_si256();
    for (std::size_t word = 0; word < words; ++word) {
        const unsigned char* from = bytes + word * CLASS_WORD_BYTES;
        out[word] = classify_word_avx2(from, heads);
        end_marks = _mm256_or_si256(end_marks, _mm256_or_si256(equal_avx2(at_avx2(from), 0x1A),
                                                               equal_avx2(at_avx2(from + 32), 0x1A)));
    }
    return !_mm256_testz_si256(end_marks, end_marks);
}
