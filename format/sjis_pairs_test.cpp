/*
 * Holds the table of pairs with no character against two converters, iconv and the project's own,
 * and then the searches against the table. The counting walk and the chosen kernel are checked on
 * short strings with known offsets. Each available kernel is then compared with the reference walk
 * on random bytes, and on runs placed across the 64-byte words.
 */
#include "sjis_pairs.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <random>
#include <string>

#include "kernels.h"

#include "text.h"

namespace {

// Whether the C library's converter takes the two bytes as one character.
bool converter_takes(iconv_t convert, unsigned char lead, unsigned char trail)
{
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    // Eight bytes hold any single character in UTF-8, so a failure means that the pair was
    // refused, not that room ran out.
    char out[8];
    char* from = in;
    std::size_t from_left = sizeof in;
    char* to = out;
    std::size_t to_left = sizeof out;
    // With null buffers iconv only returns to its initial state, so a pair refused before cannot
    // affect this one.
    iconv(convert, nullptr, nullptr, nullptr, nullptr);
    return iconv(convert, &from, &from_left, &to, &to_left) != static_cast<std::size_t>(-1) && from_left == 0;
}

TEST(SjisPairs, TheTableIsWhatTheConverterRefuses)
{
    iconv_t convert = iconv_open("UTF-8", "CP932");
    ASSERT_NE(convert, reinterpret_cast<iconv_t>(-1));
    ASSERT_TRUE(sjis_available());
    // The loops pass 60 lead bytes times 188 trail bytes, 11280 pairs; the sum at the end leaves
    // 1676 of them refused.
    int refused = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            // The plain ranges also run over 0xA0-0xDF, which are no leads, and 0x7F, which is no
            // trail; pair_names_no_character takes only a true lead and trail.
            if (!is_lead_byte(static_cast<unsigned char>(lead)) || !is_trail_byte(static_cast<unsigned char>(trail)))
                continue;
            auto l = static_cast<unsigned char>(lead), t = static_cast<unsigned char>(trail);
            bool none = pair_names_no_character(l, t);
            refused += none;
            EXPECT_EQ(none, !converter_takes(convert, l, t)) << std::hex << lead << " " << trail;
            // The project's own conversion refuses exactly these.
            char pair[2] = {static_cast<char>(l), static_cast<char>(t)};
            char out[8];
            Converted converted = convert_to_utf8(pair, 2, out, sizeof out);
            EXPECT_EQ(converted.fault, none ? TextFault::NotSjisPair : TextFault::None) << std::hex << lead << " "
                                                                                         << trail;
        }
    }
    iconv_close(convert);
    // Rows 9-12, 85-88 and 93-94 whole, and the gaps between characters.
    EXPECT_EQ(refused, 11280 - 524 - 83 - 6355 - 374 - 1880 - 388);
}

TEST(SjisPairs, FindsThePairsAsTheConversionReadsTheBytes)
{
    // A hex escape takes in every hex digit that follows, so in these strings a letter such as the
    // a of abc needs something between, here the space.
    struct Case {
        const char* why;
        std::string bytes;
        long first, count;
    } cases[] = {
        {"none in plain text", "\x82\xA0\x82\xA2 abc", -1, 0},
        {"a pair of row 9", ":\x82\xA0;/\x85\x40/", 5, 1},
        {"rows 85-88", "\xEB\x40", 0, 1},
        {"a user-defined code is a character", "\xF0\x40\xF9\xFC", -1, 0},
        {"after the IBM extensions", "\xFC\x4B\xFC\x4C", 2, 1},
        {"each pair counted", "\x85\x40\x82\xA0\x86\x9F\xEF\xFC", 0, 3},
        {"a trail byte that looks like a lead is read as a trail", "\x82\x85\x40", -1, 0},
        {"a lead byte before a byte that is no trail stands alone", "\x85\x3F\x85\x40", 2, 1},
        {"a lead byte at the end is no pair", "a\x85", -1, 0},
        {"half-width katakana are single bytes", "\xB1\x85\x40", 1, 1},
    };
    for (const auto& c : cases) {
        PairsFound found = find_no_character_pairs(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(found.first, c.first) << c.why;
        EXPECT_EQ(found.count, c.count) << c.why;
        // These strings are shorter than 65 bytes, so the AVX2 search would leave them whole to
        // the reference walk; its loop over words is reached only by the longer strings of the
        // next test.
        EXPECT_EQ(first_no_character_pair(c.bytes.data(), c.bytes.size()), c.first) << c.why;
    }
}

TEST(SjisPairs, EveryKernelFindsTheFirstPairAsTheWalkDoes)
{
    // Bytes of the lead range in runs, which only a walk from the start
    // reads right, and pairs with no character among them, at every place
    // of the words of 64 bytes.
    const unsigned char pool[] = {0x82, 0xA0, 0x83, 0x40, 0x85, 0x40, 0x86, 0x81, 0xEB, 0xFC, 0x88, 0x9E,
                                  0x98, 0x73, 0x81, 0x5B, 0x41, 0x2F, 0xF0, 0x40, 0xFC, 0x4C, 0x9F, 0xE0};
    std::mt19937 random(28);
    for (int round = 0; round < 20000; ++round) {
        // Lengths of 0 to 199 give the AVX2 loop from no words to three, with tails of many
        // lengths.
        std::string bytes(random() % 200, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random() % 4 == 0 ? random() % 256 : pool[random() % sizeof pool]);
        long expected = first_no_character_pair_reference(bytes.data(), bytes.size());
        for (Kernel kernel : {Kernel::Reference, Kernel::Sse2, Kernel::Avx2}) {
            if (!kernel_available(kernel))
                continue;
            ASSERT_EQ(kernel_set(kernel).first_no_character_pair(bytes.data(), bytes.size()), expected)
                << kernel_name(kernel) << " on " << testing::PrintToString(bytes);
        }
    }
    // A run of lead-range bytes across words: its parity carried over, so
    // that 0x85 is a lead after an even run and a trail after an odd one.
    struct Case {
        std::size_t run;
        long first;
    } runs[] = {{40, 103}, {41, -1}, {104, 167}, {105, -1}};
    for (const Case& c : runs) {
        // The run starts at offset 63, the last byte of the first word, so its first lead has its
        // trail in the next word. After 40 bytes 0x85 stands at 63 + 40 = 103 as a lead; after 41
        // it is the trail of the last 0x82, and 0x40 stands alone. The 80 letters behind keep the
        // pair inside a full word, out of the bytewise tail.
        std::string across = std::string(63, 'a') + std::string(c.run, '\x82') + "\x85\x40" + std::string(80, 'a');
        for (Kernel kernel : {Kernel::Reference, Kernel::Sse2, Kernel::Avx2}) {
            if (kernel_available(kernel)) {
                EXPECT_EQ(kernel_set(kernel).first_no_character_pair(across.data(), across.size()), c.first)
                    << kernel_name(kernel) << ", a run of " << c.run;
            }
        }
    }
}

}  // namespace
