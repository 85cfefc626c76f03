// The library where the C library has no converter for code page 932: the
// test runs with iconv_open refusing everything (iconv_gate.cpp, preloaded).
#include <gtest/gtest.h>

#include <cstring>

#include "zelko/zelko.h"

namespace {

TEST(NoConverter, ConversionsSaySo)
{
    char out[16];
    size_t written = 99;
    zelko_error error{};
    EXPECT_EQ(zelko_utf8_to_sjis("\xE3\x81\x82", 3, out, sizeof out, &written, &error), ZELKO_NO_CONVERTER);
    EXPECT_EQ(error.status, ZELKO_NO_CONVERTER);
    EXPECT_EQ(written, 0u);
    EXPECT_NE(std::strlen(error.message), 0u);
    error = zelko_error{};
    EXPECT_EQ(zelko_sjis_to_utf8("\x82\xA0", 2, out, sizeof out, &written, &error), ZELKO_NO_CONVERTER);
    EXPECT_EQ(error.status, ZELKO_NO_CONVERTER);
}

}  // namespace
