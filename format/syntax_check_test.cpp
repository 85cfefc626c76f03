#include "syntax_check.h"

#include "line_shape.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include "test_support.h"

namespace {

const SyntaxRules DICTIONARY{true, 0};
const SyntaxRules DEFINITION{false, 5};

SyntaxRule check(const std::string& text, const SyntaxRules& rules)
{
    std::string line = text + "\r\n";
    return check_header_syntax(line.data(), line.size(), rules);
}

using R = SyntaxRule;

TEST(SyntaxCheck, RulesInOrder)
{
    struct Case {
        std::string line;   // without its CR LF
        R dictionary;       // the rule broken under the dictionary rules
        R definition;       // and under the definition rules
    } cases[] = {
        // a line with no words is a dictionary entry but not a key line
        {":\x82\xA0;/", R::None, R::WrongWordCount},
        {":;/x/", R::None, R::WrongWordCount},  // empty header-text passes the syntax
        {":k00;/a/b/c/d/e/", R::None, R::None},
        {":k00;/a//c/d/e/", R::EmptyWord, R::None},  // empty words only in definitions
        {"", R::NoLeadingColon, R::NoLeadingColon},
        {"::a;/x/", R::InnerColon, R::InnerColon},  // a second colon, not a bad start
        {":a/;/x/", R::NoHeaderSemicolon, R::NoHeaderSemicolon},
        {":a;b;/x/", R::TwoSemicolons, R::TwoSemicolons},
        {":a;/x;/", R::TwoSemicolons, R::TwoSemicolons},
        {":a;/x//y/", R::EmptyWord, R::WrongWordCount},
        {":a;/x", R::NoFinalSlash, R::NoFinalSlash},
        {":a;/x/ ", R::NoFinalSlash, R::NoFinalSlash},
        {"a\t:;/x/", R::Tab, R::Tab},  // TAB decides before the bad start
        {":a;", R::NoFinalSlash, R::NoFinalSlash},  // no slash at all
        {":a;/b/c/d/e/f/g/", R::None, R::WrongWordCount},
        // a NUL hides what follows from the searching rules...
        {std::string(":a;/x\0\t:;//", 11) + "/", R::None, R::WrongWordCount},
        {std::string(":a;/b/c/d/e/\0f", 14) + "/", R::None, R::WrongWordCount},
        {std::string(":a;/b/c/d/e/f/\0x", 16) + "/", R::None, R::None},
        // ...but not from the final-slash rule
        {std::string(":a;/x/\0", 7) + "y", R::NoFinalSlash, R::NoFinalSlash},
        {std::string(":a\0;/x/", 7), R::NoFinalSlash, R::NoFinalSlash},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(check(c.line, DICTIONARY), c.dictionary) << escaped(c.line);
        EXPECT_EQ(check(c.line, DEFINITION), c.definition) << escaped(c.line);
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
    static char buffer[1024];
    unsigned state = 12345;
    auto next = [&] { return state = state * 1103515245u + 12345u, state >> 16; };
    for (int round = 0; round < 20000; ++round) {
        std::size_t length = next() % sizeof buffer;
        for (std::size_t i = 0; i < sizeof buffer; ++i)
            buffer[i] = alphabet[next() % (i < length && next() % 4 ? 3 : sizeof alphabet)];
        LineShape fast = shape_of(buffer, length);
        LineShape reference = shape_of_bytes(buffer, length);
        ASSERT_TRUE(fast == reference) << escaped(std::string(buffer, length));
    }
}

TEST(SyntaxCheck, FastScanAtTheEndOfMemory)
{
    // Lines that end where the memory does, before a page that may not be
    // read, at every offset of the last step (a load past a line's end
    // would fault there), and lines that end just before a page boundary
    // or across one: the same shape as the byte scan, and no fault.
    std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* mapped = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    char* memory = static_cast<char*>(mapped);
    ASSERT_EQ(mprotect(memory + page, page, PROT_NONE), 0);
    const char pattern[] = ":a;/b//c\t/d:e;/";
    for (std::size_t i = 0; i < page; ++i)
        memory[i] = pattern[i % (sizeof pattern - 1)];
    for (std::size_t length = 0; length <= 96; ++length) {
        for (std::size_t end : {page, page - 1, page - 16, page - 31, page - 32, page - 33, page - 64}) {
            const char* line = memory + end - length;
            LineShape fast = shape_of(line, length);
            ASSERT_TRUE(fast == shape_of_bytes(line, length)) << length << " bytes before " << end;
        }
    }
    munmap(mapped, 2 * page);
}

}  // namespace
