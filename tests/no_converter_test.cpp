// The library where the C library has no converter for code page 932: the
// test runs itself again with iconv_open refusing everything (iconv_gate.cpp,
// preloaded).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "zelko/zelko.h"

namespace {

TEST(NoConverter, ConversionsSaySo)
{
    const char* preload = std::getenv("LD_PRELOAD");
    if (!preload || std::strcmp(preload, ICONV_GATE_PATH) != 0) {
        // The sanitizers' run time must come first in the list of a
        // program's libraries unless told not to check.
        const char* options = std::getenv("ASAN_OPTIONS");
        std::string asan = std::string(options ? options : "") + ":verify_asan_link_order=0";
        setenv("ASAN_OPTIONS", asan.c_str(), 1);
        setenv("LD_PRELOAD", ICONV_GATE_PATH, 1);
        char filter[] = "--gtest_filter=NoConverter.ConversionsSaySo";
        char* args[] = {const_cast<char*>("/proc/self/exe"), filter, nullptr};
        execv("/proc/self/exe", args);
        FAIL() << "cannot run the test again with the gate";
    }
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
