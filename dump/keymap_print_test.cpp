/*
 * Builds keymaps from literal file bytes and compares their printed form with the expected text.
 * Each test passes its bytes through decoded(), which uses the library's own reader, and hands the
 * result to printed(), which renders it in memory and frees it.
 */
#include "keymap_print.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "test_support.h"

namespace {

// Prints the keymap, and frees it.
std::string printed(zelko_keymap* keymap)
{
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    print_keymap(keymap, out);
    // open_memstream settles text and size only on a flush or close, so the stream is closed
    // before they are read.
    std::fclose(out);
    zelko_keymap_close(keymap);
    std::string result(text, size);
    std::free(text);
    return result;
}

zelko_keymap* decoded(const std::string& bytes)
{
    zelko_keymap* keymap = nullptr;
    zelko_error error;
    EXPECT_EQ(zelko_keymap_read_buffer(bytes.data(), bytes.size(), "keymap", &keymap, &error), ZELKO_OK)
        << error.message;
    return keymap;
}

TEST(KeymapPrint, WordsStandInColumns)
{
    std::string k00 = std::string("\x00\x00\x00\x00", 4) + "\x02" + sjis("ー") + "\x02" + sjis("、") + "\x02" "CR";
    std::string a05 = "\x01\x05\x04" + sjis("Ａｂ") + "\x02" + sjis("１") + std::string("\x00\x02" "SP\x03" "YMD", 8);
    // The first byte, 0x82, holds both header values: its top bit is the G flag, and the rest, 2,
    // is the number of records.
    EXPECT_EQ(printed(decoded("\x82" + k00 + a05)),
              "G flag: set\n"
              "key records: 2\n"
              "K00  \"\"      \"\"      \"ー\"    \"、\"    \"CR\"\n"
              "A05  \"Ａｂ\"  \"１\"    \"\"      \"SP\"    \"YMD\"\n");
}

TEST(KeymapPrint, BytesOfNoCharacterAreEscaped)
{
    // A damaged word keeps its place; what it holds is shown byte by byte.
    std::string k02 = std::string("\x00\x02\x02\x82\"", 5) + std::string(4, '\0');
    EXPECT_EQ(printed(decoded("\x01" + k02)),
              "G flag: clear\n"
              "key records: 1\n"
              "K02  \"\\x82\\x22\"  \"\"      \"\"      \"\"      \"\"\n");
}

TEST(KeymapPrint, EmptyKeymap)
{
    EXPECT_EQ(printed(decoded(std::string(1, '\0'))), "G flag: clear\nkey records: 0\n");
}

}  // namespace
