#include "sjis_text.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

struct Shown {
    std::string text;
    int columns;
};

Shown shown(const std::string& bytes)
{
    std::string out(shown_size(bytes.size()), '\x7F');
    int columns = show_sjis(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out.data());
    EXPECT_LT(out.find('\0'), out.size()) << escaped(bytes);
    return {out.substr(0, out.find('\0')), columns};
}

TEST(SjisText, ShowsCharactersAndEscapesTheRest)
{
    struct Case {
        std::string bytes;
        const char* text;
        int columns;
    } cases[] = {
        {"", "", 0},
        {"YMD", "YMD", 3},                               // a special token is plain ASCII
        {sjis("あい"), "あい", 4},                         // double-byte characters take two columns
        {sjis("、ー"), "、ー", 4},
        {"\xB1", "ｱ", 1},                                 // half-width katakana, one column
        {"\r\t", "\\x0D\\x09", 8},                        // controls
        {"\"\\", "\\x22\\x5C", 8},                        // the quote and the backslash, so words show unambiguously
        {"\x82", "\\x82", 4},                             // a lead byte that ends the text
        {"\x82 ", "\\x82 ", 5},                          // a lead byte before a byte that cannot follow it
        {"\x85\x40", "\\x85\\x40", 8},                    // a code with no character
        {"\xF0\x40", "\\xF0\\x40", 8},                    // a user-defined code
        {"\x80\xA0\xFD", "\\x80\\xA0\\xFD", 12},          // bytes that are no character on their own
        {std::string("a\0b", 3), "a\\x00b", 6},           // a NUL byte does not end the text
    };
    ASSERT_TRUE(sjis_available());
    for (const auto& c : cases) {
        Shown got = shown(c.bytes);
        EXPECT_EQ(got.text, c.text) << escaped(c.bytes);
        EXPECT_EQ(got.columns, c.columns) << escaped(c.bytes);
    }
}

TEST(SjisText, WorstCaseFitsTheRoom)
{
    // Every byte an escape: four bytes of output each, and the NUL.
    std::string bytes(4, '\x01');
    std::string out(shown_size(bytes.size()), '\x7F');
    show_sjis(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out.data());
    EXPECT_EQ(out, std::string("\\x01\\x01\\x01\\x01\0", 17));  // spelled whole: GCC 12 warns wrongly of the sum
}

}  // namespace
