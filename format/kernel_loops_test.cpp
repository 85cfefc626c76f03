// The separators of a line and the search for a reading, on every kernel
// that runs here: each against the cases' answers, and the wider ones
// against the reference at every place a word's edge can fall.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kernels.h"
#include "line_separators.h"
#include "needle_search.h"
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

// Where the kernel finds the needle in bytes, or -1. The bytes are copied
// to a buffer of their size, so that a read past them is caught.
long needle_place(Kernel kernel, const std::string& bytes, const std::string& needle)
{
    std::vector<char> exact(bytes.begin(), bytes.end());
    const char* found = kernel_set(kernel).find_needle(exact.data(), exact.size(), needle.data(), needle.size());
    return found ? found - exact.data() : -1;
}

std::string lines_of(const std::string& line, int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += line;
    return lines;
}

TEST(KernelLoops, NeedlesOfTheCases)
{
    using namespace std::string_literals;
    const std::string a = "\r\n:\x82\xA0" "a;/x/"s;  // a line the needles below do not start
    const std::string needle = "\r\n:\x82\xA0" "b";
    const std::string exact = needle + ";";
    // Beyond eight bytes (compared a word at a time), and beyond sixteen.
    const std::string longer = "\r\n:\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x82\xA9\x82\xAB\x82\xAD;";
    std::string second_word_differs = longer, tail_differs = longer;
    second_word_differs[9] = '\xA5';
    tail_differs[17] = '\x83';
    struct NeedleCase {
        std::string bytes;
        std::string needle;
        long at;  // -1: nowhere
        const char* why;
    } cases[] = {
        {needle + ";/y/" + lines_of(a, 6), needle, 0, "at the very start"},
        {needle, needle, 0, "the bytes are the needle"},
        {needle.substr(0, 5), needle, -1, "the bytes shorter than the needle"},
        {lines_of(a, 6) + needle + ";/y/", needle, 60, "after many lines that share its first bytes"},
        {lines_of(a, 6) + needle.substr(0, 5), needle, -1, "cut before its last byte"},
        {lines_of(a, 6), "\r\n:\x82\xA0" "a;", 0, "the first of many"},
        {lines_of(a, 6), "\r\n:\x82\xA0" "c", -1, "its last byte nowhere"},
        {"x\n:\x82\xA0" "b;/y/" + a + needle + ";/y/", needle, 20, "a ':' and its last bytes with no CR before"},
        {"\r\n:\x83\xA0" "b;/y/\r\n:\x82\xA0" "b;/y/" + lines_of(a, 3), needle, 10,
         "a place that fails the whole compare, then the needle among the same sixteen"},
        {lines_of("\r\n:\x83\xA0" "b;/y/", 8) + needle + ";", exact, 80,
         "places that fail the whole compare in every word, then the needle"},
        {"\r\n:\x82\xA0" "bb;/y/" + needle + "b;/y/", exact, -1, "an exact needle is no prefix of a longer header"},
        {a + second_word_differs + "/x/" + tail_differs + "/x/" + longer + "/x/", longer, 10 + 2 * 23,
         "a long needle that differs in its second word, then in its last bytes before the two compared first"},
    };
    for (Kernel kernel : KERNELS) {
        if (!kernel_available(kernel))
            continue;
        for (const NeedleCase& c : cases)
            EXPECT_EQ(needle_place(kernel, c.bytes, c.needle), c.at) << kernel_name(kernel) << ": " << c.why;
        // The needle and the start of one at every place, for the edges of
        // the vectors' words and the tails taken a byte at a time.
        for (std::size_t before = 0; before < 100; ++before) {
            std::string filler(before, 'z');
            std::string why = std::string(kernel_name(kernel)) + ", after " + std::to_string(before) + " bytes";
            long at = static_cast<long>(before);
            EXPECT_EQ(needle_place(kernel, filler + needle, needle), at) << why << ", at the end";
            EXPECT_EQ(needle_place(kernel, filler + needle + std::string(40, 'z'), needle), at) << why;
            EXPECT_EQ(needle_place(kernel, filler + needle.substr(0, 5), needle), -1) << why << ", cut at the end";
        }
    }
}

TEST(KernelLoops, NeedlesAgreeWithTheReferenceAtEveryPlace)
{
    // Lines with headers of few letters, so that many share the needle's
    // first bytes or its last ones, and some are it.
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        std::string needle = "\r\n:";
        for (std::size_t i = 1 + random() % 20; i > 0; --i)
            needle += "ab"[random() % 2];
        if (random() % 2)
            needle += ';';
        std::string bytes;
        for (std::size_t size = random() % 120; bytes.size() < size;) {
            std::string line = "\r\n:" + needle.substr(3, random() % (needle.size() - 2));
            if (random() % 3 == 0 && line.size() > 3)
                line[3 + random() % (line.size() - 3)] ^= 3;  // a near miss
            bytes += line + ";/x/";
        }
        if (!bytes.empty())  // a cut first line or last
            bytes = bytes.substr(random() % 3).substr(0, bytes.size() - 2 - random() % 3);
        long want = needle_place(Kernel::Reference, bytes, needle);
        for (Kernel kernel : KERNELS) {
            if (!kernel_available(kernel))
                continue;
            ASSERT_EQ(needle_place(kernel, bytes, needle), want) << kernel_name(kernel) << " " << escaped(bytes)
                                                                 << " for " << escaped(needle);
        }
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
