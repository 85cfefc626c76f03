#include "syntax_check.h"

#include "line_shape.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

const SyntaxRules DICTIONARY{true, 0};
const SyntaxRules DEFINITION{false, 5};

// Runs the checks in a child: "" when the line passes, else the detail line
// of the report (whose first two lines are checked once, below).
std::string detail_for(const std::string& text, const SyntaxRules& rules)
{
    std::string line = text + "\r\n";
    static char buffer[LINE_BUFFER_SIZE];
    line.copy(buffer, line.size());
    buffer[line.size()] = '\0';
    Captured run = capture_exit([&] { check_header_syntax(buffer, line.size(), 4, rules); });
    if (run.status == 100)
        return "";
    std::string head = crlf(sjis("*****エントリーの書式が不正です。*****************\n") + "[Line:4]" +
                            line.substr(0, line.find('\0')) + "\n");
    EXPECT_EQ(run.status, 1) << escaped(text);
    EXPECT_EQ(run.out.substr(0, head.size()), head) << escaped(text);
    return run.out.substr(head.size());
}

std::string message(const char* utf8)
{
    return crlf(sjis(utf8));
}

const char* const TAB = "*****エントリー内にTABが含まれています。**********\n";
const char* const START = "*****エントリー行頭が「:」で始まっていません。****\n";
const char* const COLON = "*****エントリーの途中に「:」が含まれています。****\n";
const char* const HEADER_END = "*****エントリーのヘッダ末尾に「;」がありません。**\n";
const char* const SEMICOLONS = "*****エントリー内に２個の「;」があります。********\n";
const char* const EMPTY_WORD = "*****エントリー内に空文字列「//」があります。*****\n";
const char* const FINAL_SLASH = "*****エントリー行末の「/」がありません。**********\n";
const char* const WORD_COUNT = "*****エントリー内の語数が5ではありません。********\n";

TEST(SyntaxCheck, RulesInOrder)
{
    struct Case {
        std::string line;  // without its CR LF
        const char* dictionary;  // detail for the dictionary rules, nullptr: passes
        const char* definition;  // detail for the definition rules
    } cases[] = {
        // a line with no words is a dictionary entry but not a key line
        {":\x82\xA0;/", nullptr, WORD_COUNT},
        {":;/x/", nullptr, WORD_COUNT},  // empty header-text passes the syntax
        {":k00;/a/b/c/d/e/", nullptr, nullptr},
        {":k00;/a//c/d/e/", EMPTY_WORD, nullptr},  // empty words only in definitions
        {"", START, START},
        {"::a;/x/", COLON, COLON},  // a second colon, not a bad start
        {":a/;/x/", HEADER_END, HEADER_END},
        {":a;b;/x/", SEMICOLONS, SEMICOLONS},
        {":a;/x;/", SEMICOLONS, SEMICOLONS},
        {":a;/x//y/", EMPTY_WORD, WORD_COUNT},
        {":a;/x", FINAL_SLASH, FINAL_SLASH},
        {":a;/x/ ", FINAL_SLASH, FINAL_SLASH},
        {"a\t:;/x/", TAB, TAB},  // TAB decides before the bad start
        {":a;", FINAL_SLASH, FINAL_SLASH},  // no slash at all
        {":a;/b/c/d/e/f/g/", nullptr, WORD_COUNT},
        // a NUL hides what follows from the searching rules...
        {std::string(":a;/x\0\t:;//", 11) + "/", nullptr, WORD_COUNT},
        {std::string(":a;/b/c/d/e/\0f", 14) + "/", nullptr, WORD_COUNT},
        {std::string(":a;/b/c/d/e/f/\0x", 16) + "/", nullptr, nullptr},
        // ...but not from the final-slash rule
        {std::string(":a;/x/\0", 7) + "y", FINAL_SLASH, FINAL_SLASH},
        {std::string(":a\0;/x/", 7), FINAL_SLASH, FINAL_SLASH},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detail_for(c.line, DICTIONARY), c.dictionary ? message(c.dictionary) : "")
            << escaped(c.line);
        EXPECT_EQ(detail_for(c.line, DEFINITION), c.definition ? message(c.definition) : "")
            << escaped(c.line);
    }
}

bool operator==(const LineShape& a, const LineShape& b)
{
    return a.has_tab == b.has_tab && a.inner_colon == b.inner_colon && a.first_slash == b.first_slash &&
           a.semicolons == b.semicolons && a.empty_word == b.empty_word && a.slashes == b.slashes;
}

TEST(SyntaxCheck, FastScanAgreesWithByteScan)
{
    // Random lines over the bytes the rules look at, of every length up to
    // the buffer's, with stale bytes behind them as a reader leaves them.
    const char alphabet[] = {':', ';', '/', '\t', '\0', 'a', '\x82', '\r', '\n'};
    static char buffer[LINE_BUFFER_SIZE];
    unsigned state = 12345;
    auto next = [&] { return state = state * 1103515245u + 12345u, state >> 16; };
    for (int round = 0; round < 20000; ++round) {
        std::size_t length = next() % LINE_BUFFER_SIZE;
        for (std::size_t i = 0; i < LINE_BUFFER_SIZE; ++i)
            buffer[i] = alphabet[next() % (i < length && next() % 4 ? 3 : sizeof alphabet)];
        LineShape fast = shape_of(buffer, length);
        LineShape reference = shape_of_bytes(buffer, length);
        ASSERT_TRUE(fast == reference) << escaped(std::string(buffer, length));
    }
}

}  // namespace
