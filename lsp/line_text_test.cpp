#include "line_text.h"

#include <gtest/gtest.h>

TEST(SjisLine, ConvertsAndMarksWhatCodePage932Lacks)
{
    EXPECT_EQ(sjis_line(":か;/x/").bytes, ":\x82\xA9;/x/\r\n");
    EXPECT_EQ(sjis_line("").bytes, "\r\n");
    // An emoji has no code: the placeholder keeps the columns after it.
    SjisLine line = sjis_line("a\xF0\x9F\x98\x80" "b");
    EXPECT_EQ(line.bytes, "a\x81\x48" "b\r\n");
    EXPECT_EQ(line.unmapped, 1);
    EXPECT_EQ(line.unmapped_point, U'\U0001F600');
    EXPECT_EQ(sjis_line("\xFF" "a").unmapped, 0);
}

TEST(LineText, ColumnsAndUnits)
{
    const std::string line = ":か\xF0\x9F\x98\x80;/x/";  // : か 😀 ; / x /
    struct Case {
        long column;
        std::size_t offset;
    } cases[] = {{1, 0}, {2, 1}, {3, 1}, {4, 4}, {5, 4}, {6, 8}, {9, 11}, {10, 12}, {99, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(utf8_offset_of_column(line, c.column), c.offset) << c.column;
    EXPECT_EQ(units_of_offset(line, 8, PositionUnits::Utf16), 4);  // the emoji is two units
    EXPECT_EQ(units_of_offset(line, 8, PositionUnits::Utf8), 8);
    EXPECT_EQ(offset_of_units(line, 4, PositionUnits::Utf16), 8u);
    EXPECT_EQ(offset_of_units(line, 3, PositionUnits::Utf16), 4u);  // inside the pair: its start
    EXPECT_EQ(offset_of_units(line, 2, PositionUnits::Utf8), 1u);   // inside か: its start
    EXPECT_EQ(offset_of_units(line, 100, PositionUnits::Utf16), line.size());
    EXPECT_EQ(offset_of_units(line, -3, PositionUnits::Utf8), 0u);
}
