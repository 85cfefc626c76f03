#include "source_text.h"

#include <gtest/gtest.h>

#include <string>

#include "text.h"

namespace {

#define SJIS_A "\x82\xA0"  // あ, spelt out rather than converted

// What decode_to_utf8 and then convert_to_sjis make of text in encoding,
// or "-" where either step faults.
std::string sjis_in_two_steps(SourceEncoding encoding, const std::string& text)
{
    std::string utf8;
    DecodedText decoded = decode_to_utf8(encoding, text.data(), text.size(), utf8);
    if (!decoded.available || decoded.faults > 0)
        return "-";
    std::string out(utf8.size() * 2 + 1, '\0');
    Converted converted = convert_to_sjis(utf8.data(), utf8.size(), out.data(), out.size());
    return converted.fault == TextFault::None ? out.substr(0, converted.written) : "-";
}

// The same from convert_straight_to_sjis.
std::string sjis_straight(SourceEncoding encoding, const std::string& text)
{
    std::string out(text.size() * 2, '\0');
    long written = convert_straight_to_sjis(encoding, text.data(), text.size(), out.data());
    return written < 0 ? "-" : out.substr(0, static_cast<std::size_t>(written));
}

TEST(SourceText, StraightShiftJisIsWhatTheTwoStepsGive)
{
    // Every text of one or two bytes, and of three that start with a
    // single shift (0x8E, 0x8F): every code of both encodings, a code cut
    // short, a lead before ASCII, ASCII before a lead. Straight or in two
    // steps, the same bytes, and the same texts refused.
    struct Case {
        SourceEncoding encoding;
        const char* euc_a;  // あ, a code both hold
        int fewest_codes;   // codes of characters that code page 932 holds, at least
    };
    const Case CASES[] = {
        {SourceEncoding::EucJp, "\xA4\xA2", 6800},
        {SourceEncoding::EucJis2004, "\xA4\xA2", 6800},
    };
    for (const Case& c : CASES) {
        std::string probe;
        if (!decode_to_utf8(c.encoding, "a", 1, probe).available)
            continue;  // no converter: then nothing is converted either way
        EXPECT_EQ(sjis_straight(c.encoding, c.euc_a), SJIS_A);
        int codes = 0;
        auto agree = [&](const std::string& text) {
            std::string straight = sjis_straight(c.encoding, text);
            ASSERT_EQ(straight, sjis_in_two_steps(c.encoding, text)) << ::testing::PrintToString(text);
            codes += straight != "-" && text.size() > 1 && static_cast<unsigned char>(text[0]) >= 0x80;
        };
        for (unsigned first = 0; first < 256; ++first) {
            agree(std::string(1, static_cast<char>(first)));
            for (unsigned second = 0; second < 256; ++second) {
                std::string pair{static_cast<char>(first), static_cast<char>(second)};
                agree(pair);
                if (first == 0x8E || first == 0x8F) {
                    for (unsigned third = 0; third < 256; ++third)
                        agree(pair + static_cast<char>(third));
                }
            }
        }
        EXPECT_GE(codes, c.fewest_codes);
        // A line of several codes, as zelkodic converts them.
        EXPECT_EQ(sjis_straight(c.encoding, "\xA4\xA2 /\xB0\xA1/x;y/"), sjis_in_two_steps(c.encoding, "\xA4\xA2 /\xB0\xA1/x;y/"));
    }
}

TEST(SourceText, ProbedTablesReadEveryCodeAsTheConverter)
{
    // Every code of one and two bytes, and of three after each lead (all of
    // them after a single shift), each before a line end: the tables and
    // the converter give the same text and the same faults, so that a
    // code probed as refused, a lead or a character is what it is.
    std::string text;
    for (unsigned first = 0; first < 256; ++first) {
        text += {static_cast<char>(first), '\n'};
        for (unsigned second = 0; second < 256; ++second) {
            text += {static_cast<char>(first), static_cast<char>(second), '\n'};
            for (unsigned third = 0; first >= 0x80 && third < 256; third += first == 0x8E || first == 0x8F ? 1 : 17)
                text += {static_cast<char>(first), static_cast<char>(second), static_cast<char>(third), '\n'};
        }
    }
    for (SourceEncoding encoding : {SourceEncoding::EucJp, SourceEncoding::EucJis2004}) {
        std::string by_tables, by_converter;
        DecodedText tables = decode_to_utf8(encoding, text.data(), text.size(), by_tables);
        DecodedText converter = decode_by_converter(encoding, text.data(), text.size(), by_converter);
        EXPECT_EQ(tables.available, converter.available);
        EXPECT_EQ(tables.faults, converter.faults);
        EXPECT_TRUE(by_tables == by_converter) << "the decoded texts differ";
    }
}

}  // namespace
