/*
 * Feeds byte streams to the frame reader and checks which frames come out. A table pairs each odd
 * or broken beginning with the frames it must give; one test puts two good messages after it and
 * sends the whole in pieces of several sizes, so the outcome may not depend on where the bytes are
 * cut. Another test watches the buffer's capacity after a large message.
 */
#include "message_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// None and Message are not in the table and would give "?"; frames_of passes neither, since it
// stops at None and copies a Message's body.
const char* kind_name(Frame::Kind kind)
{
    static constexpr struct {
        Frame::Kind kind;
        const char* name;
    } NAMES[] = {
        {Frame::Kind::NoLength, "<no length>"},     {Frame::Kind::BadLength, "<bad length>"},
        {Frame::Kind::NegativeLength, "<negative>"}, {Frame::Kind::TooLarge, "<too large>"},
        {Frame::Kind::CutShort, "<cut short>"},
    };
    for (const auto& name : NAMES) {
        if (name.kind == kind)
            return name.name;
    }
    return "?";
}

// Every frame that the bytes give when added in pieces of step bytes: a
// message as its body, anything else as its kind.
std::vector<std::string> frames_of(const std::string& bytes, std::size_t step)
{
    FrameReader reader;
    std::vector<std::string> seen;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        add_bytes(reader, bytes.data() + at, std::min(step, bytes.size() - at));
        // One piece may complete several frames, so the reader is drained until None. The body is
        // copied because it views the reader's buffer, which the next call to next_frame compacts.
        for (Frame frame = next_frame(reader); frame.kind != Frame::Kind::None; frame = next_frame(reader))
            seen.push_back(frame.kind == Frame::Kind::Message ? std::string(frame.body) : kind_name(frame.kind));
    }
    return seen;
}

const std::string GOOD = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})";

struct FrameCase {
    const char* why;
    std::string bytes;  // sent before a good message
    std::vector<std::string> frames;  // what they give, before that message
};

// With a length of 100, the body "{}" is followed by the next header at its offset 2, so the frame
// is cut short there and the good message survives. The 58 is GOOD's own size: without the search
// for a header, the next frame's first 58 bytes would pass as a body.
const std::vector<FrameCase> FRAME_CASES = {
    {"a good frame, with a second header line", "content-length:  2\r\nContent-Type: x\r\n\r\n{}", {"{}"}},
    {"an empty body", "Content-Length: 0\r\n\r\n", {""}},
    {"lines that end in LF alone", "Content-Length: 2\n\n{}", {"{}"}},
    {"a header without a Content-Length", "Content-Type: x\r\n\r\n{}", {"<no length>"}},
    {"a negative length", "Content-Length: -2\r\n\r\n{}", {"<negative>"}},
    {"a signed length", "Content-Length: +2\r\n\r\n{}", {"<bad length>"}},
    {"a length that is no number", "Content-Length: 1x\r\n\r\n{}", {"<bad length>"}},
    {"a length without digits", "Content-Length:\r\n\r\n{}", {"<bad length>"}},
    {"19 digits", "Content-Length: 1000000000000000000\r\n\r\n{}", {"<too large>"}},
    {"a length of 2^40, refused before its bytes", "Content-Length: 1099511627776\r\n\r\n{}", {"<too large>"}},
    {"a length one past the bound", "Content-Length: " + std::to_string(LARGEST_BODY + 1) + "\r\n\r\n",
     {"<too large>"}},
    // The stray "}" stands before the next header on its line.
    {"a length too short", "Content-Length: 1\r\n\r\n{}", {"{", "<no length>"}},
    {"a length too long", "Content-Length: 100\r\n\r\n{}", {"<cut short>"}},
    {"a header without its body", "Content-Length: 58\r\n\r\n", {"<cut short>"}},
    {"a header without its empty line", "Content-Length: 2\r\n", {"<cut short>"}},
    {"a header cut inside a line", "Content-Length: 2\r\nX-Note: ", {"<cut short>"}},
    {"a header line without its line end", "Content-Type: x", {"<no length>"}},
    {"junk before a header", "\x01\xff junk", {"<no length>"}},
    {"a header over the longest", std::string(LARGEST_HEADER + 10, 'x') + "\r\n\r\n", {"<no length>"}},
    {"junk that ends in a beginning of the name", "Content-Type: x\r\n\r\ncontent-LENG", {"<no length>"}},
    // Inside a JSON string the name and digits come without a line end.
    {"a body that holds the name", "Content-Length: 28\r\n\r\n{\"a\":\"Content-Length: 12\\n\"}",
     {"{\"a\":\"Content-Length: 12\\n\"}"}},
};

TEST(MessageFrame, EveryGoodMessageAfterABadFrameIsTaken)
{
    for (const FrameCase& c : FRAME_CASES) {
        std::vector<std::string> expected = c.frames;
        expected.push_back(GOOD);
        // The second copy shows that the reader is still in step after the first.
        expected.push_back(GOOD);
        std::string bytes = c.bytes + framed(GOOD) + framed(GOOD);
        // Steps of 1 split every name and CR LF; 100000 exceeds each case's bytes, which then
        // arrive at once.
        for (std::size_t step : {1u, 7u, 100000u})
            EXPECT_EQ(frames_of(bytes, step), expected) << c.why << ", in pieces of " << step;
    }
}

TEST(MessageFrame, GivesBackTheRoomOfALargeMessage)
{
    std::string body(1 << 20, ' ');
    std::string bytes = framed(body);
    FrameReader reader;
    add_bytes(reader, bytes.data(), bytes.size());
    ASSERT_EQ(next_frame(reader).kind, Frame::Kind::Message);
    // This call drops the body handed out and shrinks the buffer.
    EXPECT_EQ(next_frame(reader).kind, Frame::Kind::None);
    add_bytes(reader, "C", 1);
    EXPECT_LT(reader.buffer.capacity(), body.size() / 4);
}

}  // namespace
