/*
 * Tests the two byte scans that tell UTF-8 from Shift-JIS, on short strings with known answers.
 */
#include "utf8_guess.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

TEST(Utf8Guess, TellsUtf8FromShiftJis)
{
    // The overlong and the too high form have proper lead and trail bytes; their second byte alone
    // refuses them: 0x80 after 0xE0 is below 0xA0, 0x90 after 0xF4 above 0x8F.
    struct Case {
        const char* why;
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"Japanese in UTF-8", ":あい;/漢字/", true},
        {"the same in Shift-JIS", sjis(":あい;/漢字/"), false},
        {"ASCII alone shows nothing", ":ab;/x/", false},
        {"three bytes that are one UTF-8 character, whatever they might mean in Shift-JIS",
         "\xE6\x84\xA6", true},
        {"a lead without its trail bytes", "\xE3\x81", false},
        {"an overlong form", "\xE0\x80\xAF", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"a four-byte character", "\xF0\x9F\x98\x80", true},
        {"half-width katakana in Shift-JIS", "\xB1\xB2", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reads_as_utf8(c.bytes.data(), c.bytes.size()), c.utf8) << c.why;
}

TEST(Utf8Guess, FindsTheFirstByteAboveAscii)
{
    EXPECT_EQ(first_high_byte(":ab;/x/", 7), -1);
    // The result is an index from 0: two ASCII bytes come before 0x82.
    EXPECT_EQ(first_high_byte(":a\x82\xA0", 4), 2);
}

}  // namespace
