// The double-byte codes of Shift-JIS that name no character of code page
// 932: a lead byte and a trail byte (sjis_bytes.h) that every program here
// takes as a pair, but that no converter turns into a character. dicrows'
// byte rules accept them, so a dictionary may hold them; the conversions
// (text.h), the checker and the lookups all ask this one table.
//
// The user-defined codes 0xF040-0xF9FC are characters: the converter gives
// them the private-use characters U+E000-U+E757, and a file that holds them
// converts both ways. Only a font made for the one machine shows them, so
// the display escapes them (text.h), but nothing refuses them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sjis_bytes.h"

// The trail bytes first to last (0x7F, never a trail, among them) that
// make no character after lead.
struct PairGap {
    unsigned char lead;
    unsigned char first;
    unsigned char last;
};

// Ascending by lead and by trail: what the C library's CP932 converter
// refuses, and nothing else (sjis_pairs_test.cpp holds them together).
inline constexpr PairGap NO_CHARACTER_PAIRS[] = {
    {0x81, 0xAD, 0xB7}, {0x81, 0xC0, 0xC7}, {0x81, 0xCF, 0xD9}, {0x81, 0xE9, 0xEF}, {0x81, 0xF8, 0xFB},  // rows 1-2
    {0x82, 0x40, 0x4E}, {0x82, 0x59, 0x5F}, {0x82, 0x7A, 0x80}, {0x82, 0x9B, 0x9E}, {0x82, 0xF2, 0xFC},  // rows 3-4
    {0x83, 0x97, 0x9E}, {0x83, 0xB7, 0xBE}, {0x83, 0xD7, 0xFC},  // rows 5-6, katakana and Greek
    {0x84, 0x61, 0x6F}, {0x84, 0x92, 0x9E}, {0x84, 0xBF, 0xFC},  // rows 7-8, Cyrillic and box drawing
    {0x85, 0x40, 0xFC}, {0x86, 0x40, 0xFC},                      // rows 9-12
    {0x87, 0x5E, 0x5E}, {0x87, 0x76, 0x7D}, {0x87, 0x9D, 0xFC},  // rows 13-14, the NEC special characters
    {0x88, 0x40, 0x9E},                                          // row 15
    {0x98, 0x73, 0x9E},                                          // the end of row 47
    {0xEA, 0xA5, 0xFC},                                          // after row 84
    {0xEB, 0x40, 0xFC}, {0xEC, 0x40, 0xFC},                      // rows 85-88
    {0xEE, 0xED, 0xEE},                                          // in row 92
    {0xEF, 0x40, 0xFC},                                          // rows 93-94
    {0xFC, 0x4C, 0xFC},                                          // after the IBM extensions
};

namespace sjis_pairs_detail {

// One bit a code: bit (trail - 0x40) of the lead's words is set for a pair
// with no character.
struct PairBits {
    std::uint64_t word[256][3] = {};
};

constexpr PairBits pair_bits()
{
    PairBits bits;
    for (const PairGap& gap : NO_CHARACTER_PAIRS) {
        for (unsigned trail = gap.first; trail <= gap.last; ++trail) {
            unsigned bit = trail - 0x40;
            bits.word[gap.lead][bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
    }
    return bits;
}

inline constexpr PairBits PAIR_BITS = pair_bits();

constexpr bool gaps_in_order()
{
    unsigned last = 0;
    for (const PairGap& gap : NO_CHARACTER_PAIRS) {
        unsigned first = gap.lead << 8 | gap.first;
        if (!is_lead_byte(gap.lead) || !is_trail_byte(gap.first) || !is_trail_byte(gap.last) || gap.first > gap.last ||
            first <= last)
            return false;
        last = gap.lead << 8 | gap.last;
    }
    return true;
}
static_assert(gaps_in_order());

}  // namespace sjis_pairs_detail

// Whether lead and trail, a lead byte and a trail byte, name no character.
constexpr bool pair_names_no_character(unsigned char lead, unsigned char trail)
{
    unsigned bit = static_cast<unsigned>(trail) - 0x40;
    return bit < 189 && (sjis_pairs_detail::PAIR_BITS.word[lead][bit / 64] >> (bit % 64) & 1) != 0;
}

static_assert(pair_names_no_character(0x85, 0x40) && pair_names_no_character(0xEB, 0x40) &&
              !pair_names_no_character(0xF0, 0x40) && !pair_names_no_character(0x82, 0xA0));

// The pairs with no character in count bytes of Shift-JIS, read from the
// first byte as the conversions read them (a lead byte before a byte that
// is no trail stands alone): the offset of the first, and how many.
struct PairsFound {
    long first = -1;  // -1: none
    long count = 0;
};
PairsFound find_no_character_pairs(const char* bytes, std::size_t count);

// The offset of the first such pair, or -1: stops there. Through the
// kernel that kernels.h chooses: the fast path of a dictionary asks it of
// every line.
long first_no_character_pair(const char* bytes, std::size_t count);

// The builds, for the table of kernels.h (the AVX2 one only in builds for
// x86-64), a byte at a time and 64 bytes at a time.
long first_no_character_pair_reference(const char* bytes, std::size_t count);
long first_no_character_pair_avx2(const char* bytes, std::size_t count);
