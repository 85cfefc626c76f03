/*
 * Sends short strings through the library's two converters and compares the bytes, or the error
 * text, with what is expected. to_sjis and to_utf8 take the output room from the input's size and
 * hand over to converted, which folds result and error into one string, so that a table row needs
 * a single comparison. The last check calls converted directly, because it needs a room that is
 * too small.
 */
#include "zelko/sjis.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

// The converted bytes, or the error.
std::string converted(bool to_sjis, const std::string& text, std::size_t room)
{
    // The converters write through a bare pointer, so the string must have its full length
    // beforehand; written then tells how much of it to keep.
    std::string out(room, '\0');
    std::size_t written = 0;
    zelko::Error error;
    bool ok = to_sjis ? zelko::utf8_to_sjis(text.data(), text.size(), out.data(), room, written, error)
                      : zelko::sjis_to_utf8(text.data(), text.size(), out.data(), room, written, error);
    return ok ? out.substr(0, written) : std::string("error: ") + error.text;
}

std::string to_sjis(const std::string& utf8)
{
    return converted(true, utf8, zelko::sjis_room(utf8.size()));
}

std::string to_utf8(const std::string& sjis_bytes)
{
    return converted(false, sjis_bytes, zelko::utf8_room(sjis_bytes.size()));
}

TEST(SjisConvert, CharactersGoBothWays)
{
    struct Case {
        const char* why;
        std::string utf8, sjis;
    } cases[] = {
        {"nothing", "", ""},
        {"ASCII", "CR/ab", "CR/ab"},
        {"hiragana and kanji", "かい会", "\x82\xA9\x82\xA2\x89\xEF"},
        {"half-width katakana: one byte for three", "ｱｲ", "\xB1\xB2"},
        {"full-width letters and the wave dash of code page 932", "Ａ～", "\x82\x60\x81\x60"},
        {"a NEC special character", "①", "\x87\x40"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(to_sjis(c.utf8), c.sjis) << c.why;
        EXPECT_EQ(to_utf8(c.sjis), c.utf8) << c.why;
    }
}

TEST(SjisConvert, WhatTheOtherSideDoesNotHoldIsAnError)
{
    // Offsets in the messages count input bytes, not characters: か takes three bytes in UTF-8, so
    // the emoji after it stands at offset 3.
    struct Case {
        const char* why;
        bool to_sjis;
        std::string text;
        const char* error;
    } cases[] = {
        {"an emoji", true, "か😀", "the character U+1F600 at offset 3 has no Shift-JIS code"},
        {"a hangul syllable", true, "한", "the character U+D55C at offset 0 has no Shift-JIS code"},
        {"a byte that starts no UTF-8 character", true, "a\xFF", "the text is not UTF-8: byte 0xFF at offset 1 starts no character"},
        {"a UTF-8 character cut short", true, "\xE3\x81", "the text is not UTF-8: byte 0xE3 at offset 0 starts no character"},
        {"a lead byte at the end", false, "a\x82", "the text ends inside a double-byte Shift-JIS character at offset 1"},
        {"a code with no character", false, "\x85\x40", "the bytes 0x85 0x40 at offset 0 are no Shift-JIS character"},
        {"a byte that is no character", false, "\xA0", "the byte 0xA0 at offset 0 is no Shift-JIS character"},
    };
    for (const auto& c : cases) {
        std::string got = c.to_sjis ? to_sjis(c.text) : to_utf8(c.text);
        EXPECT_EQ(got, std::string("error: ") + c.error) << c.why;
    }
    // Each of the two characters takes three bytes in UTF-8. The first leaves one byte of the
    // four, the second does not fit, and the converter stops at input byte 2.
    EXPECT_EQ(converted(false, "\x82\xA9\x82\xA2", 4), "error: the converted text does not fit its room (stopped at byte 2 of 4)");
}

}  // namespace
