/*
 * Checks encode_record byte by byte: field order, low byte first, and the cut to 16 bits. Both
 * sides pass through escaped before they are compared.
 */
#include "index_file.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

std::string encoded(const RowRecord& record)
{
    unsigned char bytes[INDEX_RECORD_SIZE];
    encode_record(record, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST(IndexFile, RecordHoldsFourLittleEndianSixteenBitFields)
{
    struct Case {
        const char* why;
        RowRecord record;  // SS, EB, SN, RB, LMB
        // Built with an explicit length, since a plain literal would end at its first zero byte;
        // 0x12345 keeps 0x2345, stored as 45 23.
        std::string bytes;
    } cases[] = {
        {"fields in order SS EB SN RB, low byte first", {0x0102, 0x0304, 0x0202, 0x0F0E, 0x102F0E},
         std::string("\x02\x01\x04\x03\x02\x02\x0E\x0F", 8)},
        {"an empty row is all zero", {0, 0, 0, 0, 0}, std::string(8, '\0')},
        {"the largest dictionary's last row", {0, 65535, 65535, 4095, 0}, std::string("\0\0\xFF\xFF\xFF\xFF\xFF\x0F", 8)},
        {"only the low 16 bits are kept", {0x12345, 0x10000, 0x1FFFF, 0, 0}, std::string("\x45\x23\0\0\xFF\xFF\0\0", 8)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(escaped(encoded(c.record)), escaped(c.bytes)) << c.why;
}

}  // namespace
