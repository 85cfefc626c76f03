// End-to-end tests of zelkocheck on files of more findings than it holds
// at once: each finding is reported, the same with the fast path and
// without it, and the run ends by its exit status, never by a signal.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "test_support.h"

namespace {

const std::string ZELKOCHECK = ZELKOCHECK_PATH;
const std::string CRLF = "\r\n";

// How many times piece occurs in text.
int occurrences(const std::string& text, const std::string& piece)
{
    int count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

// The bytes given as hex digits.
std::string from_hex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// The report of name holding bytes, with every error shown, the fast path
// on or off; the two are compared by the callers.
RunResult check(const std::string& name, const std::string& bytes, const char* fast)
{
    RunSetup setup = setup_of({"--max-errors", "0", name}, {{name, bytes}});
    setup.environment = {{"ZELKO_FAST_PATH", fast}};
    return run_program(ZELKOCHECK, setup);
}

// Lines of row か given as UTF-8, stored as Shift-JIS with CR LF: after the
// first, every one is a repeat that the fast path finds in a run of proven
// lines, 14 of them held when the run ends.
std::string proven_repeats(int i, int lines = 15)
{
    std::string bytes;
    for (int n = 0; n < lines; ++n)
        bytes += sjis(":か;/字" + std::to_string(i) + "/") + CRLF;
    return bytes;
}

TEST(ZelkocheckBound, TheFilesThatOverranItsFindings)
{
    // Row か of empty words, lines that end in LF and in CR LF, and a NUL:
    // 14 repeats held from the proven lines, then three findings of the
    // last line.
    const std::string dictionary = from_hex(
        "3a82a982a682c53b2f0d0a3a82a982a6733b2f0a3a82a982a6723b2f0d0a3a82a982a282ed3b2f0a3a82a982a282e83b2f8a5c2f0d0a"
        "3a82a982a282e782f13b2f0a3a82a982a282d982a43b2f0d0a3a82a982a282d682f13b2f0d0a3a82a982a282c682a43b2f0a3a82a982"
        "a282c482f13b2f0d0a3a82a982a282c482ab3b2f0d0a3a82a982a682c53b2f0d0a3a82a982a6733b2f0d0a3a82a982a6723b2f0d0a3a"
        "82a982a282ed3b2f0d0a3a82a982a282e83b2f0d0a3a82a982a282e83b2f0d0a3a82a982a282e782f13b2f0d0a3a82a982a282d982a4"
        "3b2f0d0a3a82a982a282d682f13b2f0d0a3a82a982a282c682a43b2f0d0a3a82a982a282c482f13b2f0d0a3a82a982a282c482ab3b2f"
        "0d0a3a82a982a282c482f13b2f0d0a3a82a982a282c482ab3b2f0d0a00010a");
    ASSERT_EQ(dictionary.size(), 301u);
    RunResult fast = check("z.dic", dictionary, "on");
    RunResult slow = check("z.dic", dictionary, "off");
    EXPECT_EQ(fast.signal, 0);
    EXPECT_EQ(fast.status, 1);
    EXPECT_EQ(fast.err, "");
    EXPECT_EQ(fast.out, slow.out);
    EXPECT_EQ(occurrences(fast.out, ": warning: the same entry line as line "), 13);
    EXPECT_NE(fast.out.find("z.dic:26:1: error: the entry does not start with \":\"\n"), std::string::npos);
    EXPECT_NE(fast.out.find("z.dic: 6 errors, 15 warnings\n"), std::string::npos) << fast.out;
}

TEST(ZelkocheckBound, ReportsMoreFindingsOfEachKindThanItHoldsAtOnce)
{
    // Each dictionary repeats a block 18 times: proven repeats, then a
    // piece of three findings, which the held ones left no room for.
    constexpr int BLOCKS = 18;
    struct Case {
        const char* why;
        const char* name;
        std::function<std::string(int)> block;  // of block i
        std::string finding;                    // as the report shows it
        int count;
    } cases[] = {
        {"syntax: an empty word before a NUL, on a line that ends in LF", "z.dic",
         [](int i) { return proven_repeats(i) + sjis(":か;/字//") + '\0' + "\n" + sjis(":か;/字/") + CRLF; },
         ": error: empty word (\"//\")\n", BLOCKS},
        {"syntax: a line of NUL and a control byte, the file's lines then LF", "z.dic",
         [](int i) { return proven_repeats(i) + std::string("\0\1\n", 3); },
         ": error: the entry does not start with \":\"\n", BLOCKS},
        {"encoding: a UTF-8 line with a NUL, ending in LF", "z.dic",
         [](int i) {
             return proven_repeats(i) + ":か;/字" + std::to_string(i) + "//" + '\0' + "\n" + sjis(":か;/字/") + CRLF;
         },
         ": error: the line is UTF-8 in a Shift-JIS file; convert it with iconv -f UTF-8 -t CP932\n", BLOCKS},
        {"repeats: a repeated word on a line that repeats an earlier one and ends in LF", "z.dic",
         [](int i) {
             std::string twice = sjis(":か;/字" + std::to_string(i) + "/字" + std::to_string(i) + "/");
             return twice + CRLF + proven_repeats(i, 14) + twice + "\n" + sjis(":か;/字/") + CRLF;
         },
         "warning: word 2 \"字", 2 * BLOCKS},
        {"order: a line of row あ after row か, repeating the last, with a repeated word and a NUL", "z.dic",
         [](int i) { return proven_repeats(i) + sjis(":あ;/字/字/") + '\0' + "\n" + sjis(":か;/字/") + CRLF; },
         // The first あ line is taken as the row's place, the others are out of it.
         ": error: entry of row あ out of order, after row か", BLOCKS - 1},
        {"definitions: five words of single-byte characters on each line", "z.def",
         [](int i) {
             int slot = i % 15;
             std::string key = (i < 15 ? "K" : "A") + std::string(slot < 10 ? "0" : "") + std::to_string(slot);
             return ":" + key + ";/a/b/c/d/e/" + CRLF;
         },
         "holds single-byte characters and is no special token", 5 * BLOCKS},
    };
    for (const auto& c : cases) {
        std::string bytes;
        for (int i = 0; i < BLOCKS; ++i)
            bytes += c.block(i);
        RunResult fast = check(c.name, bytes, "on");
        RunResult slow = check(c.name, bytes, "off");
        EXPECT_EQ(fast.signal, 0) << c.why;
        EXPECT_EQ(fast.status, 1) << c.why << "\n" << fast.err;
        EXPECT_EQ(fast.out, slow.out) << c.why;
        EXPECT_EQ(occurrences(fast.out, c.finding), c.count) << c.why << "\n" << escaped(bytes);
    }
}

}  // namespace
