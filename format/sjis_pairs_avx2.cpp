// The AVX2 search for a pair with no character. Compiled with -mavx2 (and
// the bit instructions) and called only where the processor has them.
//
// 64 bytes at a time: the bytes of the lead range (0x81-0x9F, 0xE0-0xFC)
// make runs, and within a run the bytes are lead, trail, lead, ... from its
// first (a byte out of the range always ends a character); a lead whose
// run reaches the end of a word makes the next word's first byte a trail.
// A lead is looked at alone only where its byte may start a pair with no
// character, and the pair is not hiragana (0x829F-0x82F1) or katakana
// (0x8340-0x8396), the bulk of a dictionary.
#include "sjis_pairs.h"

#include <immintrin.h>

namespace {

inline __m256i within(__m256i v, unsigned char low, unsigned char high)
{
    // v - low <= high - low, unsigned, by the minimum.
    __m256i from = _mm256_sub_epi8(v, _mm256_set1_epi8(static_cast<char>(low)));
    return _mm256_cmpeq_epi8(_mm256_min_epu8(from, _mm256_set1_epi8(static_cast<char>(high - low))), from);
}

struct HalfMarks {
    std::uint32_t lead_range;  // bytes 0x81-0x9F, 0xE0-0xFC
    std::uint32_t suspect;     // a byte that, as a lead, may make a pair with no character with the next
};

// The nibble tables: a byte's bits are those of its high nibble's row and
// its low nibble's column. Bits 0-2: the lead range (0x81-0x8F, 0x90-0x9F
// and 0xE0-0xEF, 0xF0-0xFC); bits 3-6: the leads with a pair with no
// character (0x81-0x88, 0x98, 0xEA-0xEC 0xEE 0xEF, 0xFC).
constexpr unsigned char HIGH[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0x01 | 0x08, 0x02 | 0x10, 0, 0, 0, 0, 0x02 | 0x20, 0x04 | 0x40};
constexpr unsigned char low_bits(int low)
{
    return static_cast<unsigned char>((low >= 1 ? 0x01 : 0) | 0x02 | (low <= 0xC ? 0x04 : 0) |
                                      (low >= 1 && low <= 8 ? 0x08 : 0) | (low == 8 ? 0x10 : 0) |
                                      (low == 0xA || low == 0xB || low == 0xC || low == 0xE || low == 0xF ? 0x20 : 0) |
                                      (low == 0xC ? 0x40 : 0));
}

[[gnu::always_inline]] inline HalfMarks marks_of(const unsigned char* at, __m256i high_table, __m256i low_table)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i high = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
    const __m256i bits = _mm256_and_si256(_mm256_shuffle_epi8(high_table, high),
                                          _mm256_shuffle_epi8(low_table, _mm256_and_si256(v, nibble)));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i out_of_range = _mm256_cmpeq_epi8(_mm256_and_si256(bits, _mm256_set1_epi8(0x07)), zero);
    const __m256i kana = _mm256_or_si256(
        _mm256_and_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(0x82))), within(next, 0x9F, 0xF1)),
        _mm256_and_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(0x83))), within(next, 0x40, 0x96)));
    const __m256i clear = _mm256_cmpeq_epi8(_mm256_andnot_si256(kana, _mm256_and_si256(bits, _mm256_set1_epi8(0x78))),
                                            zero);
    return {~static_cast<std::uint32_t>(_mm256_movemask_epi8(out_of_range)),
            ~static_cast<std::uint32_t>(_mm256_movemask_epi8(clear))};
}

}  // namespace

long first_no_character_pair_avx2(const char* text, std::size_t count)
{
    constexpr unsigned char LOW[16] = {low_bits(0),  low_bits(1),  low_bits(2),  low_bits(3),
                                       low_bits(4),  low_bits(5),  low_bits(6),  low_bits(7),
                                       low_bits(8),  low_bits(9),  low_bits(10), low_bits(11),
                                       low_bits(12), low_bits(13), low_bits(14), low_bits(15)};
    const __m256i high_table = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(HIGH)));
    const __m256i low_table = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(LOW)));
    constexpr std::uint64_t ODD = 0xAAAAAAAAAAAAAAAAull;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    std::uint64_t trail_first = 0;  // bit 0: the word's first byte is the trail of the last word's lead
    std::size_t at = 0;
    // Each word reads 65 bytes: its own and the next, the trail of its last.
    for (; at + 65 <= count; at += 64) {
        HalfMarks low = marks_of(bytes + at, high_table, low_table);
        HalfMarks high = marks_of(bytes + at + 32, high_table, low_table);
        std::uint64_t range = low.lead_range | std::uint64_t{high.lead_range} << 32;
        std::uint64_t suspect = low.suspect | std::uint64_t{high.suspect} << 32;
        // The leads of the runs: every other byte from each run's start.
        std::uint64_t starts = range & ~trail_first;
        std::uint64_t leads_and_ends = ((starts << 1 | ODD) - starts) ^ ODD;
        std::uint64_t leads = leads_and_ends & range;
        trail_first = leads >> 63;
        for (std::uint64_t found = suspect & leads; found != 0; found &= found - 1) {
            std::size_t i = at + static_cast<std::size_t>(__builtin_ctzll(found));
            if (is_trail_byte(bytes[i + 1]) && pair_names_no_character(bytes[i], bytes[i + 1]))
                return static_cast<long>(i);
        }
    }
    // The rest a byte at a time, from a character's start.
    at += trail_first;
    long rest = first_no_character_pair_reference(text + at, count - at);
    return rest < 0 ? -1 : static_cast<long>(at) + rest;
}
