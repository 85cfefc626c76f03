/*
 * Holds the kernels to the byte-at-a-time reference, and the reference to answers written out by
 * hand. The first test pins the reference down, so that the second can take its results as the
 * expected ones on pseudo-random bytes. The last test forces kernels, a choice that outlasts it,
 * and so ends by forcing the best one.
 */
#include "byte_classes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

const Kernel KERNELS[] = {Kernel::Reference, Kernel::Sse2, Kernel::Avx2};

bool operator==(const ByteClasses& a, const ByteClasses& b)
{
    return a.framing == b.framing && a.delimiter == b.delimiter && a.line_start == b.line_start;
}

// Bit 0 comes first, so the string reads in the order of the bytes: bits 5 with size 4 shows as
// "1.1.". The size may be at most 64, the width of the shifted value.
std::string bits_shown(std::uint64_t bits, std::size_t size)
{
    std::string shown;
    for (std::size_t i = 0; i < size; ++i)
        shown += bits >> i & 1 ? '1' : '.';
    return shown;
}

const unsigned char HEAD[2] = {0x82, 0xA0};  // あ

TEST(ByteClasses, TheReferenceMarksEachClass)
{
    alignas(64) unsigned char storage[64 * 3];
    unsigned char* bytes = storage + 64;
    // Four rounds of 64 take the word through each byte value once, in rising order. The fill also
    // covers the three neighbours before the word and the two after it.
    for (int b = 0; b < 256; b += 64) {
        for (int i = 0; i < 64 + 6; ++i)
            bytes[i - 3] = static_cast<unsigned char>(b + i - 3);
        ByteClasses c;
        bool end_mark = classify_bytes_reference(bytes, 1, HEAD, &c);
        // 0x1A is 26, so it falls in the first round alone.
        EXPECT_EQ(end_mark, b == 0);
        EXPECT_EQ(c.line_start, 0u);
        for (int i = 0; i < 64; ++i) {
            unsigned char byte = static_cast<unsigned char>(b + i);
            // (the byte after a ';' is framing too: it is no '/')
            EXPECT_EQ((c.framing >> i & 1) != 0, byte <= 0x1A || byte == ':' || byte == ';' || byte == ';' + 1)
                << byte;
            EXPECT_EQ((c.delimiter >> i & 1) != 0, byte == '/' || byte == ';') << byte;
        }
    }
    using namespace std::string_literals;
    // Line starts after "/" CR LF and before the head only (the text follows
    // no CR LF, so its first ':' is none); a byte other than '/' after a ';'
    // and the second '/' of "//" are framing.
    std::string text = ":\x82\xA0" "b;/c\t/\r\n:\x82\xA2;/\r\n:\x82\xA0;;/\r\n:\x82\xA0/\r:\x82\xA0;/\r\n"
                       ":\x82\xA0;x//\r\n:\x82\xA0;/x\r\n:\x82\xA0;/\r\n"s;
    std::memset(storage, 'x', sizeof storage);
    // The text ends on the word's last byte. It is 62 bytes long, so it starts at bit 2, and
    // shifting the masks right by 2 lines them up with the strings below.
    std::memcpy(bytes + 64 - text.size(), text.data(), text.size());
    std::memcpy(bytes + 64, ":\x82\xA0", 3);
    ByteClasses c;
    EXPECT_FALSE(classify_bytes_reference(bytes, 1, HEAD, &c));
    const unsigned shift = static_cast<unsigned>(64 - text.size());
    const char FRAMING[] = "1...1..1.111..1.111..11.111...11..1.11" "1..11.111" "1..1..111..1.11";
    const char DELIMITER[] = "....11..1.....11.....111.....1....11.." "...1.11.." "...11......11..";
    const char LINE_START[] = "..................1.......1..........." "1........" "1..............";
    EXPECT_EQ(bits_shown(c.framing >> shift, text.size()), FRAMING);
    EXPECT_EQ(bits_shown(c.delimiter >> shift, text.size()), DELIMITER);
    EXPECT_EQ(bits_shown(c.line_start >> shift, text.size()), LINE_START);
}

TEST(ByteClasses, EveryKernelAgreesWithTheReference)
{
    // Bytes weighted toward the classed ones and their neighbours, at every
    // alignment, for every kernel this processor runs.
    const unsigned char alphabet[] = {'\n', '\r', '/', ':', ';', '\t', '\0', 0x1A, 0x0B, 0x89, 0x8A, 0xAF,
                                      0xBA, 0xBB, 0x82, 0xA0, 'a', 0xFF, 0x7F, 0x80, '\n', '\r', '/', ':', ';'};
    unsigned state = 2024;
    // The fixed seed makes a failure repeatable; the low 16 bits are dropped because they repeat
    // with short periods in such a generator.
    auto next = [&] { return state = state * 1103515245u + 12345u, state >> 16; };
    // The furthest byte written is 64 + 63 + 39 * 64 + 2 = 2625, inside the 2816 here.
    std::vector<unsigned char> storage(64 * 44);
    int kernels_run = 0;
    for (Kernel kernel : KERNELS) {
        if (!kernel_available(kernel)) {
            std::printf("kernel %s: not available here\n", kernel_name(kernel));
            continue;
        }
        ++kernels_run;
        for (int round = 0; round < 1000; ++round) {
            std::size_t words = next() % 40;
            unsigned char* bytes = storage.data() + 64 + next() % 64;
            for (std::size_t i = 0; i < words * 64 + 6; ++i)
                bytes[i - 3] = next() % 3 ? alphabet[next() % sizeof alphabet] : static_cast<unsigned char>(next());
            // Lines ends before ':' and the head, or nearly so, here and there.
            for (std::size_t i = 0; i + 6 < words * 64 && next() % 2; i += next() % 97) {
                // A planted line end can straddle two words: at i = 62 the '/' and CR are bytes 62
                // and 63, and the ':' they lead to is byte 65.
                std::memcpy(bytes + i, "/\r\n:\x82\xA0", 6);
                if (next() % 3 == 0)
                    bytes[i + next() % 6] = alphabet[next() % sizeof alphabet];
            }
            // One spare element, since words can be 0 and an empty vector's data() may be null.
            std::vector<ByteClasses> want(words + 1), got(words + 1);
            bool want_mark = classify_bytes_reference(bytes, words, HEAD, want.data());
            bool got_mark = classify_bytes_with(kernel, bytes, words, HEAD, got.data());
            EXPECT_EQ(got_mark, want_mark) << kernel_name(kernel);
            for (std::size_t w = 0; w < words; ++w)
                ASSERT_TRUE(got[w] == want[w]) << kernel_name(kernel) << " word " << w << ": "
                                               << escaped(std::string(bytes + w * 64 - 3, bytes + w * 64 + 67));
        }
    }
    // Without this the test would pass having compared nothing if no kernel were available.
    EXPECT_GE(kernels_run, 1);
}

TEST(ByteClasses, AKernelCanBeForcedAndTheBestIsChosen)
{
    Kernel best = kernel_available(Kernel::Avx2)   ? Kernel::Avx2
                           : kernel_available(Kernel::Sse2) ? Kernel::Sse2
                                                                                : Kernel::Reference;
    // Has to come before the loop below, which replaces the choice by forcing kernels.
    if (!std::getenv("ZELKO_KERNEL")) {
        EXPECT_EQ(chosen_kernel(), best);
    }
    for (Kernel kernel : KERNELS) {
        bool available = kernel_available(kernel);
        EXPECT_EQ(force_kernel(kernel), available) << kernel_name(kernel);
        if (available) {
            EXPECT_EQ(chosen_kernel(), kernel);
        }
    }
    EXPECT_TRUE(force_kernel(best));
#if defined(__x86_64__) && defined(ZELKO_X86_KERNELS)
    EXPECT_TRUE(kernel_available(Kernel::Sse2));
#endif
}

}  // namespace
