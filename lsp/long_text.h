// The large strings of a message, taken out before the JSON parser sees
// it: a document's text (didOpen's, a change's) is most of a message, and
// a general parser takes it a character at a time. The scan finds each
// string value of a member "text" of LONG_TEXT bytes or more, decodes it
// itself, and leaves "" in its place in the slim message that the parser
// then reads; where the string is no valid JSON string it is left as it
// is, for the parser to refuse.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t LONG_TEXT = 4096;

struct LongText {
    std::string path;  // where it stood: "/params/contentChanges/0/text"
    std::string text;  // decoded, UTF-8 as the client sent it
};

struct SlimMessage {
    std::string body;  // the message without the long texts; empty when none was taken
    std::vector<LongText> texts;
};

// Takes the long texts out of body into slim; false when there were none
// (slim.body then empty, and body is the message to parse).
bool take_long_texts(std::string_view body, SlimMessage& slim);

// The text taken out at path, or nullptr.
const std::string* long_text_at(const SlimMessage& slim, std::string_view path);
