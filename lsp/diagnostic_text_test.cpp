/*
 * Checks the hand-written JSON in two ways: string escapes byte for byte from a table, and a whole
 * diagnostic by parsing it and comparing values. The table's cases are also parsed, so that
 * expected text which is not JSON would fail too.
 */
#include "diagnostic_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

namespace {

struct StringCase {
    const char* why;
    std::string text;
    std::string json;
};

// Some literals are split, as in "a\xFF" "b", because a hex escape would take the b as another
// digit. The case with a zero byte gives its length, or the string would end there.
const StringCase STRING_CASES[] = {
    {"plain text as it is", "row か", "\"row か\""},
    {"quotes and backslashes escaped", "word \"a\\b\"", R"("word \"a\\b\"")"},
    {"line ends and tabs by their letters", "a\nb\rc\td\be\ff", R"("a\nb\rc\td\be\ff")"},
    {"other controls as \\u", std::string("\x01\x1f\0", 3), R"("\u0001\u001f\u0000")"},
    {"characters of four bytes as they are", "\xF0\xA0\xAE\xB7", "\"\xF0\xA0\xAE\xB7\""},
    {"a byte that is no UTF-8 mended", "a\xFF" "b", "\"a\xEF\xBF\xBD" "b\""},
    {"a character cut short mended", "a\xE3\x81", "\"a\xEF\xBF\xBD\xEF\xBF\xBD\""},
};

TEST(DiagnosticText, StringsAsJson)
{
    for (const StringCase& c : STRING_CASES) {
        std::string out;
        append_json_string(out, c.text);
        EXPECT_EQ(out, c.json) << c.why;
        // Whatever it holds, a parser reads it back.
        EXPECT_FALSE(nlohmann::json::parse(out, nullptr, false).is_discarded()) << c.why;
    }
}

TEST(DiagnosticText, ADiagnosticAsJson)
{
    std::string out;
    append_diagnostic(out, Span{3, 4, 5}, 2, "zelkocheck", "the word \"x\"");
    // Parsing before comparing makes the order of the keys irrelevant.
    nlohmann::json read = nlohmann::json::parse(out);
    EXPECT_EQ(read, (nlohmann::json{{"range", {{"start", {{"line", 3}, {"character", 4}}}, {"end", {{"line", 3}, {"character", 5}}}}},
                                    {"severity", 2},
                                    {"source", "zelkocheck"},
                                    {"message", "the word \"x\""}}));
}

}  // namespace
