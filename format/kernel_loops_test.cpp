// The separators of a line on every kernel that runs here: each against
// the cases' answers, and the wider ones against the reference at every
// place a word's edge can fall.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kernels.h"
#include "line_separators.h"
#include "test_support.h"

namespace {

const Kernel KERNELS[] = {Kernel::Reference, Kernel::Sse2, Kernel::Avx2};

struct SeparatorCase {
    std::string line;  // ends in LF
    std::size_t semicolon;
    int slashes;
    std::vector<int> first_slashes;  // the places of up to the first four
    const char* why;
};

std::string many_words(int words)
{
    std::string line = ":\x82\xA0;";
    for (int w = 0; w < words; ++w)
        line += "/w";
    return line + "/\r\n";
}

const std::vector<SeparatorCase>& separator_cases()
{
    static const std::vector<SeparatorCase> cases = {
        {":a;/b/\r\n", 2, 2, {3, 5}, "short: every byte left to the byte loop"},
        {":abcdefghijklmn;/b/\r\n", 15, 2, {16, 18}, "the ';' at the last lane of the first sixteen"},
        {":abcdefghijklmno;/b/\r\n", 16, 2, {17, 19}, "the ';' at the first lane of the second sixteen"},
        {":abcdefghijklm;/\r\n;/x", 14, 1, {15}, "marks after the LF are not the line's"},
        {":a;/x;y/\r\n", 2, 2, {3, 7}, "a later ';' is no first"},
        {":\x82\x5E;/\x83\x5E/abcdefghij/klmn/\r\n", 3, 4, {4, 7, 18, 23}, "a '/' that is a trail byte is still counted"},
        {many_words(70), 3, 71, {4, 6, 8, 10}, "slashes past the kept ones are counted"},
    };
    return cases;
}

TEST(KernelLoops, SeparatorsOfTheCases)
{
    for (Kernel kernel : KERNELS) {
        if (!kernel_available(kernel))
            continue;
        for (const SeparatorCase& c : separator_cases()) {
            // Room after the line so that the wide loop runs where it can.
            std::string bytes = c.line + std::string(40, 'z');
            LineSeparators found = kernel_set(kernel).separators(bytes.data(), bytes.data() + bytes.size());
            std::string why = std::string(kernel_name(kernel)) + ": " + c.why;
            EXPECT_EQ(found.lf, c.line.find('\n')) << why;
            EXPECT_EQ(found.semicolon, c.semicolon) << why;
            EXPECT_EQ(found.slashes, c.slashes) << why;
            for (std::size_t s = 0; s < c.first_slashes.size(); ++s)
                EXPECT_EQ(found.slash[s], c.first_slashes[s]) << why << ", slash " << s;
            // With the line's end as the end of the bytes, the last lanes
            // are taken a byte at a time.
            LineSeparators tight = kernel_set(kernel).separators(c.line.data(), c.line.data() + c.line.find('\n') + 1);
            EXPECT_EQ(tight.lf, found.lf) << why;
            EXPECT_EQ(tight.slashes, found.slashes) << why;
        }
    }
}

TEST(KernelLoops, SeparatorsAgreeWithTheReferenceAtEveryLength)
{
    std::mt19937 random(7);
    const char alphabet[] = "ab;/\r\x82\xA0:";
    for (int round = 0; round < 2000; ++round) {
        // Lines of random lengths, and bytes after the last
        // that are not the lines'.
        std::size_t lines = 1 + random() % 6;
        std::string bytes;
        for (std::size_t l = 0; l < lines; ++l) {
            bytes += ':';  // as every proven line starts
            for (std::size_t i = random() % 90; i > 0; --i)
                bytes += alphabet[random() % (sizeof alphabet - 1)];
            bytes += '\n';
        }
        std::size_t lines_end = bytes.size();
        bytes += std::string(random() % 20, '/');
        // The end at the last line's end, or at the end of the first.
        const char* end = bytes.data() + lines_end;
        if (random() % 4 == 0) {
            end = bytes.data() + bytes.find('\n') + 1;
            lines = 1;
        }
        // The lines one after the other, as a checker reads them.
        const char* at = bytes.data();
        for (std::size_t l = 0; l < lines; ++l) {
            LineSeparators want = separators_of_bytes(at, end);
            for (Kernel kernel : KERNELS) {
                if (!kernel_available(kernel))
                    continue;
                LineSeparators got = kernel_set(kernel).separators(at, end);
                std::string why = std::string(kernel_name(kernel)) + " " + escaped(bytes) + ", line " + std::to_string(l);
                ASSERT_EQ(got.lf, want.lf) << why;
                ASSERT_EQ(got.semicolon, want.semicolon) << why;
                ASSERT_EQ(got.slashes, want.slashes) << why;
                for (int s = 0; s < want.slashes && s < SLASHES_KEPT; ++s)
                    ASSERT_EQ(got.slash[s], want.slash[s]) << why << ", slash " << s;
            }
            at += want.lf + 1;
        }
        EXPECT_EQ(at, end);
    }
}

TEST(KernelLoops, TheNamesComeFromTheTable)
{
    EXPECT_STREQ(kernel_name(Kernel::Reference), "reference");
    EXPECT_STREQ(kernel_name(Kernel::Sse2), "sse2");
    EXPECT_STREQ(kernel_name(Kernel::Avx2), "avx2");
    for (Kernel kernel : KERNELS)
        if (kernel_available(kernel)) {
            EXPECT_STREQ(kernel_set(kernel).name, kernel_name(kernel));
        }
}

}  // namespace
