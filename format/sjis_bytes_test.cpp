#include "sjis_bytes.h"

#include <gtest/gtest.h>

namespace {

TEST(SjisBytes, ClassesEndWhereTheCodePageSays)
{
    struct Case {
        unsigned char byte;
        bool lead, trail, kana;
    } cases[] = {
        {0x00, false, false, false}, {0x3F, false, false, false},  // controls and delimiters
        {0x40, false, true, false},  {0x7E, false, true, false},   // ASCII letters may follow a lead byte
        {0x7F, false, false, false},                               // DEL never does
        {0x80, false, true, false},  {0x81, true, true, false},    // the first lead range
        {0x9F, true, true, false},   {0xA0, false, true, false},
        {0xA1, false, true, true},   {0xDF, false, true, true},    // half-width katakana
        {0xE0, true, true, false},   {0xFC, true, true, false},    // the second lead range
        {0xFD, false, false, false}, {0xFF, false, false, false},
        {0x5C, false, true, false},                                // the backslash can be a second byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_lead_byte(c.byte), c.lead) << int(c.byte);
        EXPECT_EQ(is_trail_byte(c.byte), c.trail) << int(c.byte);
        EXPECT_EQ(is_half_width_kana(c.byte), c.kana) << int(c.byte);
    }
}

}  // namespace
