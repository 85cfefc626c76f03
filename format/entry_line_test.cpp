/*
 * Checks find_line_end in two ways: against a table of inputs whose answers are written out, and
 * against byte_by_byte, a plain model of the same rules, on 20000 random inputs. Both compare the
 * kind and the length.
 */
#include "entry_line.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "test_support.h"

namespace {

using K = LineEnd::Kind;

TEST(EntryLine, FindsTheEndOfALine)
{
    // 1021 bytes, so that adding CR LF makes exactly LONGEST_LINE, 1023.
    const std::string full(LONGEST_LINE - 2, 'x');
    struct Case {
        std::string bytes;
        K kind;
        std::size_t length;
        const char* why;
    } cases[] = {
        {":a;/b/\r\n:c", K::Line, 8, "the first CR LF ends the line"},
        {"\r\n", K::Line, 2, "a line of its CR LF alone"},
        {"a\nb\r\n", K::Line, 5, "a bare LF is a byte of the line"},
        {"\n\r\n", K::Line, 3, "an LF first ends nothing"},
        {"ab\r", K::Partial, 3, "a CR waits for its LF"},
        {"", K::Partial, 0, "nothing yet"},
        {"ab\x1A\r\n", K::EndMark, 2, "a Ctrl-Z before the CR LF ends the input"},
        {"ab\r\x1A\n", K::EndMark, 3, "a Ctrl-Z between CR and LF"},
        {full + "\r\n", K::Line, LONGEST_LINE, "the longest line"},
        {full + "x\r\n", K::TooLong, LONGEST_LINE, "one byte more"},
        {full + "x\r", K::Partial, LONGEST_LINE, "a full line: only a Ctrl-Z may come after it"},
        {full + "xx\x1A", K::EndMark, LONGEST_LINE, "a Ctrl-Z right after a full line"},
        {full + "xxy", K::TooLong, LONGEST_LINE, "a byte after a full line"},
    };
    for (const Case& c : cases) {
        LineEnd end = find_line_end(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(end.kind, c.kind) << c.why;
        EXPECT_EQ(end.length, c.length) << c.why;
    }
}

// The rules a byte at a time, written apart from the function they check.
LineEnd byte_by_byte(const std::string& bytes)
{
    for (std::size_t at = 0; at < bytes.size() && at <= LONGEST_LINE; ++at) {
        // The order of the tests matters at index 1023, the byte after a full line: a Ctrl-Z there
        // is still an end mark, but an LF there is too late, even after a CR.
        if (bytes[at] == '\x1A')
            return {K::EndMark, at};
        if (at == LONGEST_LINE)
            return {K::TooLong, LONGEST_LINE};
        if (at > 0 && bytes[at] == '\n' && bytes[at - 1] == '\r')
            return {K::Line, at + 1};
    }
    return {K::Partial, bytes.size()};
}

TEST(EntryLine, AgreesWithTheRulesByteByByte)
{
    std::mt19937 random(11);
    const char alphabet[] = {'a', '\r', '\n', '\x1A', '\0'};
    for (int round = 0; round < 20000; ++round) {
        // About one input in six has 1000 to 1039 bytes, lengths on both sides of LONGEST_LINE;
        // the others have 0 to 39.
        std::string bytes(random() % 1200 > 1000 ? 1000 + random() % 40 : random() % 40, 'a');
        // Seven draws in eight take only 'a', CR or LF, so Ctrl-Z and NUL each come up about once
        // in 40 bytes.
        for (char& c : bytes)
            c = alphabet[random() % (random() % 8 == 0 ? sizeof alphabet : 3)];
        LineEnd end = find_line_end(bytes.data(), bytes.size());
        LineEnd expected = byte_by_byte(bytes);
        ASSERT_EQ(end.kind, expected.kind) << escaped(bytes);
        ASSERT_EQ(end.length, expected.length) << escaped(bytes);
    }
}

}  // namespace
