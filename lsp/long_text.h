// The large strings of a message, taken out before the JSON parser sees
// it: a document's text (didOpen's, a change's) is most of a message, and
// a general parser takes it a character at a time. The scan finds each
// string value of a member "text" of LONG_TEXT bytes or more, decodes it
// itself where it stands in the message's bytes (a text of many megabytes
// is not copied), and leaves "" in its place in the slim message that the
// parser then reads; where such a string is no valid JSON string, the
// message is no JSON text, and is refused as the parser would refuse it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t LONG_TEXT = 4096;

struct LongText {
    std::string path;  // where it stood: "/params/contentChanges/0/text"
    std::string_view text;  // decoded, UTF-8 as the client sent it, in the message's bytes
};

struct SlimMessage {
    std::string body;  // the message without the long texts; empty when none was taken
    std::vector<LongText> texts;
};

// What take_long_texts found.
enum class LongTexts {
    None,    // no long text: body, unchanged, is the message to parse
    Taken,   // slim.body is the message to parse, slim.texts its long texts
    NoJson,  // a text that is no valid JSON string or is never closed: no message
};

// Takes the long texts out of the size bytes of a message at body into
// slim, decoding each in the bytes it stood in, which must outlive the use
// of slim.texts.
LongTexts take_long_texts(char* body, std::size_t size, SlimMessage& slim);

// The text taken out at path, or nullptr.
const std::string_view* long_text_at(const SlimMessage& slim, std::string_view path);
