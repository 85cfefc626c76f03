/*
 * Checks the recognition of word lists and the lookup of format and encoding names. Each row of a
 * table goes through recognise_source, and the outcome is flattened to one string, so that a
 * success and a refusal are compared in the same way. The second test turns values into names and
 * back, then tries spellings that the round trip does not reach.
 */
#include "source_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What recognise_source makes of bytes: "FORMAT ENCODING", or "? REASON".
std::string kind_of(const std::string& bytes, const GivenKind& given = {})
{
    SourceKind kind = recognise_source(bytes.data(), bytes.size(), given);
    // The format and encoding may be defaults or half decided when known is false, so only the
    // reason is shown.
    if (!kind.known)
        return std::string("? ") + kind.reason;
    return std::string(format_name(kind.format)) + " " + encoding_name(kind.encoding);
}

// The UTF-16 form, little-endian with its mark, of ASCII text.
std::string utf16le(const std::string& ascii)
{
    std::string bytes = "\xFF\xFE";
    // The pair is appended as a list of two chars, which keeps the zero byte; appended as a C
    // string it would stop there.
    for (char c : ascii)
        bytes += {c, '\0'};
    return bytes;
}

std::string repeated(const std::string& piece, int times)
{
    std::string bytes;
    for (int i = 0; i < times; ++i)
        bytes += piece;
    return bytes;
}

// Leaves encoding_given false, so the encoding is still worked out from the bytes.
GivenKind given_format(SourceFormat format)
{
    GivenKind given;
    given.format_given = true;
    given.format = format;
    return given;
}

GivenKind given_encoding(SourceEncoding encoding)
{
    GivenKind given;
    given.encoding_given = true;
    given.encoding = encoding;
    return given;
}

TEST(SourceKind, RecognisesFormatAndEncoding)
{
    struct Case {
        std::string bytes;
        GivenKind given;
        const char* kind;
        const char* why;
    };
    // Reasons are matched word for word, so rewording one in source_kind.cpp means changing its
    // row. In the kanji row EUC-JP and CP932 both score 0 hiragana, and 0 is not more than twice
    // 0, so it is refused. In the row of 65535 x's, the 65536-byte sample ends on the first byte
    // of a three-byte character; leaving that byte off makes UTF-8 read. The " /y/" lies past the
    // sample, so no line shows a format and zelko is the fallback.
    const Case CASES[] = {
        {":あい;/愛/\n", {}, "zelko utf-8", "this project's lines in UTF-8"},
        {":\x82\xA0\x82\xA2;/\x88\xA4/\r\n", {}, "zelko cp932", "the same in Shift-JIS"},
        {"\xA4\xA2\xA4\xA4 /\xB0\xA6/\n", {}, "skk euc-jp",
         "EUC-JP also reads as half-width katakana in CP932, but as hiragana only in EUC-JP"},
        {"あい\t愛\t名詞\n", {}, "tab utf-8", "a tab-separated list"},
        {"abc /x/\n", {}, "skk utf-8", "ASCII reads alike in every encoding"},
        {"\xEF\xBB\xBF:\x82\xA0;/x/\n", {}, "zelko utf-8", "a UTF-8 byte order mark says UTF-8, whatever follows"},
        {utf16le(":a;/b/\n"), {}, "zelko utf-16", "a UTF-16 byte order mark"},
        {";; -*- coding: euc-jp-unix -*-\nabc /x/\n", {}, "skk euc-jp", "a coding cookie, its line-end kind dropped"},
        {";; -*- coding: koi8-r -*-\nabc /x/\n", {},
         "? its coding cookie names \"koi8-r\", which is not known here; give --encoding NAME",
         "a cookie of an encoding not read here stops"},
        {"\x80\xFF\n", {}, "? cannot tell its encoding: it reads as none of UTF-8, EUC-JP and CP932; give --encoding NAME",
         "bytes that no encoding reads"},
        {"\xB1\xB2 /\xB3\xB4/\n", {},
         "? cannot tell its encoding: it reads as euc-jp and as cp932 alike; give --encoding NAME",
         "kanji in EUC-JP, katakana in CP932: no hiragana to choose by"},
        {":a;/b/\nc\td\n", {}, "? cannot tell its format: line 1 reads as zelko, line 2 reads as tab; give --from FORMAT",
         "lines of two formats"},
        {";; okuri-ari entries.\n", {}, "skk utf-8", "no entry line: SKK's comments say SKK"},
        {"# words\n", {}, "tab utf-8", "no entry line: a comment of #"},
        {"", {}, "zelko utf-8", "an empty source"},
        {"abc /x/\n", given_format(SourceFormat::Tab), "tab utf-8", "a format given is not looked for"},
        {"\x80\xFF\n", given_encoding(SourceEncoding::Cp932), "zelko cp932", "an encoding given is not looked for"},
        {std::string(65535, 'x') + "あ /y/\n", {}, "zelko utf-8",
         "a sample with no line end cut before the character that the sample's size would cut"},
        {";; " + repeated("\xA4\xA2", 40000) + "\n\xA4\xA2\xA4\xA4 /\xB0\xA6/\n", {}, "skk euc-jp",
         "a first line of kana in EUC-JP past the sample, which holds no byte below 0x40 to cut at but the first"},
        {";; " + repeated("\x82\xA0", 40000) + "\n\x82\xA0\x82\xA2 /\x88\xA4/\n", {}, "skk cp932",
         "the same in CP932, the sample ending on a lead byte"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after one fails.
    for (const Case& c : CASES)
        EXPECT_EQ(kind_of(c.bytes, c.given), c.kind) << c.why;
}

TEST(SourceKind, NamesGoBothWays)
{
    for (SourceFormat format : {SourceFormat::Zelko, SourceFormat::Skk, SourceFormat::Tab}) {
        // For Zelko this start value equals the expected one, so only the returned bool can show a
        // failed lookup there.
        SourceFormat read = SourceFormat::Zelko;
        ASSERT_TRUE(format_of_name(format_name(format), &read)) << format_name(format);
        EXPECT_EQ(read, format);
    }
    // encoding_name gives the first table entry of an encoding, so this loop does not try aliases
    // such as "sjis".
    for (SourceEncoding encoding : {SourceEncoding::Cp932, SourceEncoding::EucJp, SourceEncoding::EucJis2004,
                                    SourceEncoding::Utf8, SourceEncoding::Utf16}) {
        SourceEncoding read = SourceEncoding::Utf8;
        ASSERT_TRUE(encoding_of_name(encoding_name(encoding), &read)) << encoding_name(encoding);
        EXPECT_EQ(read, encoding);
    }
    SourceEncoding read = SourceEncoding::Utf8;
    // Matches "shift_jis", a later alias of Cp932, which starts out different from read's Utf8.
    EXPECT_TRUE(encoding_of_name("Shift_JIS", &read)) << "names are read without regard to case";
    EXPECT_EQ(read, SourceEncoding::Cp932);
    EXPECT_FALSE(encoding_of_name("koi8-r", &read));
    SourceFormat format = SourceFormat::Zelko;
    EXPECT_FALSE(format_of_name("csv", &format));
}

}  // namespace
