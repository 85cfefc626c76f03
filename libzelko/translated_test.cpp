// The library's messages follow the locale of the program that links it,
// and stay in English for one that never sets it.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <libintl.h>
#include <string>

#include "test_support.h"
#include "zelko/zelko.h"

namespace {

std::string keymap_message(const std::string& bytes)
{
    zelko_keymap* keymap = nullptr;
    zelko_error error;
    EXPECT_EQ(zelko_keymap_read_buffer(bytes.data(), bytes.size(), "zelko.kmp", &keymap, &error),
              ZELKO_DAMAGED_KEYMAP);
    return error.message;
}

TEST(LibraryMessages, FollowTheLocaleOfTheProgram)
{
    if (!japanese_locale_installed())
        GTEST_SKIP() << "no ja_JP.UTF-8 locale: scripts/setup makes it";
    bindtextdomain("zelko", CATALOG_DIRECTORY);
    bind_textdomain_codeset("zelko", "UTF-8");
    setenv("LANG", "ja_JP.UTF-8", 1);
    struct Case {
        const char* why;
        std::string bytes;
        const char* english;
        const char* japanese;
    } cases[] = {
        {"a plain message", "", "zelko.kmp: the file is empty: it has no count byte",
         "zelko.kmp: ファイルが空です: 個数のバイトがありません"},
        {"a count of one", std::string(1, '\x01'),
         "zelko.kmp: the count byte announces 1 key record, but the file ends after 0, at offset 1",
         "zelko.kmp: 個数のバイトはキーのレコードを 1 個としていますが、ファイルが 0 個の後、オフセット 1 で終わっています"},
        {"a count of many", std::string(1, '\x02'),
         "zelko.kmp: the count byte announces 2 key records, but the file ends after 0, at offset 1",
         "zelko.kmp: 個数のバイトはキーのレコードを 2 個としていますが、ファイルが 0 個の後、オフセット 1 で終わっています"},
    };
    // The environment asks for Japanese, but the program has not set its
    // locale: English.
    for (const auto& c : cases)
        EXPECT_EQ(keymap_message(c.bytes), c.english) << c.why;
    ASSERT_NE(std::setlocale(LC_MESSAGES, ""), nullptr);
    for (const auto& c : cases)
        EXPECT_EQ(keymap_message(c.bytes), c.japanese) << c.why;
    std::setlocale(LC_MESSAGES, "C");
}

}  // namespace
