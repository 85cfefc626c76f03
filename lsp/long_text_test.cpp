/*
 * Checks the scan that takes long texts out of a message before it is parsed. A table pairs
 * messages with the slim body, path and decoded text expected of them; two more tests cover a
 * member named twice and very deep nesting.
 */
#include "long_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A long run of plain text: kana, so that UTF-8 passes through as it is.
const std::string PLAIN = [] {
    // Each round adds 7 bytes, so with LONG_TEXT at 4096 the loop stops at 4102, just long enough
    // to be taken.
    std::string text;
    while (text.size() < LONG_TEXT)
        text += "\xE3\x81\x8B;/x/";
    return text;
}();

// The slim field also picks the expected return value; path and text are compared only when a text
// is taken.
struct TextCase {
    const char* why;
    std::string body;
    std::string slim;  // empty: nothing taken; "-": no JSON text
    std::string path;
    std::string text;
};

const TextCase TEXT_CASES[] = {
    {"a change's text, with every escape",
     R"({"params":{"contentChanges":[{"text":")" + PLAIN + R"(\n\"\\\/\b\f\r\t\u3042\ud842\udfb7"}]}})",
     R"({"params":{"contentChanges":[{"text":""}]}})", "/params/contentChanges/0/text",
     PLAIN + "\n\"\\/\b\f\r\t\xE3\x81\x82\xF0\xA0\xAE\xB7"},
    {"the second change, after a short one", R"({"params":{"contentChanges":[{"text":"a"},{"range":{},"text":")" + PLAIN + R"("}]}})",
     R"({"params":{"contentChanges":[{"text":"a"},{"range":{},"text":""}]}})", "/params/contentChanges/1/text", PLAIN},
    {"an opened document's text", R"({ "params" : { "textDocument" : { "uri" : "u" , "text" : ")" + PLAIN + R"(" } } })",
     R"({ "params" : { "textDocument" : { "uri" : "u" , "text" : "" } } })", "/params/textDocument/text", PLAIN},
    {"a bad escape is no JSON", R"({"params":{"text":")" + PLAIN + R"(\x"}})", "-", "", ""},
    {"nor is a raw control character", R"({"params":{"text":")" + PLAIN + "\t" + R"("}})", "-", "", ""},
    {"nor a lone surrogate", R"({"params":{"text":")" + PLAIN + R"(\udfb7"}})", "-", "", ""},
    {"a short text is the parser's, escapes and all", R"({"params":{"text":"a\nb\u3042"}})" + std::string(LONG_TEXT, ' '),
     "", "", ""},
    {"a long string of another member stays", R"({"params":{"uri":")" + PLAIN + R"("}})", "", "", ""},
    {"a string that holds the name is no name", R"({"params":{"uri":"text",")" + PLAIN + R"(":1}})", "", "", ""},
    {"a text never closed", R"({"params":{"text":")" + PLAIN + R"(\")", "-", "", ""},
    {"another string never closed", R"({"params":{"uri":")" + PLAIN, "", "", ""},
};

TEST(LongText, TakesOutTheLongTextsOfAMessage)
{
    for (const TextCase& c : TEXT_CASES) {
        SlimMessage slim;
        // A copy, since the scan decodes in the bytes it is given; it must outlive the views in
        // slim.texts.
        std::string body = c.body;
        LongTexts taken = take_long_texts(body.data(), body.size(), slim);
        EXPECT_EQ(taken, c.slim.empty() ? LongTexts::None : c.slim == "-" ? LongTexts::NoJson : LongTexts::Taken) << c.why;
        if (taken == LongTexts::NoJson)
            continue;
        EXPECT_EQ(slim.body, c.slim) << c.why;
        if (c.slim.empty()) {
            // A short text is decoded in place before its length is known, so this shows that its
            // escapes were put back.
            EXPECT_EQ(body, c.body) << c.why << ": left for the parser as it came";
            continue;
        }
        const std::string_view* text = long_text_at(slim, c.path);
        ASSERT_NE(text, nullptr) << c.why;
        EXPECT_EQ(*text, c.text) << c.why;
    }
}

TEST(LongText, AMemberNamedAgainIsTheLastOne)
{
    SlimMessage slim;
    std::string body = R"({"params":{"text":")" + PLAIN + R"(","text":""}})";
    ASSERT_EQ(take_long_texts(body.data(), body.size(), slim), LongTexts::Taken);
    // The first text was cut out, but the second clears its path, so the lookup misses and the
    // parser's empty string counts.
    EXPECT_EQ(long_text_at(slim, "/params/text"), nullptr);
}

TEST(LongText, ADeepMessageCostsNoMoreThanItself)
{
    SlimMessage slim;
    // The object lies under 1,048,576 brackets, far past the levels the scan keeps, so its text is
    // left in place however long.
    std::string deep = std::string(1 << 20, '[') + R"({"text":")" + PLAIN + "\"}" + std::string(1 << 20, ']');
    EXPECT_EQ(take_long_texts(deep.data(), deep.size(), slim), LongTexts::None);
}

}  // namespace
