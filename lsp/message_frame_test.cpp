/*
 * Feeds framed bytes to a reader in pieces of several sizes and compares the bodies and refusals
 * that come out, so that a frame cut at an odd place must read like a whole one.
 */
#include "message_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Every frame that the bytes give when added in pieces of step bytes.
static std::vector<std::string> frames_of(const std::string& bytes, std::size_t step)
{
    FrameReader reader;
    std::vector<std::string> seen;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        add_bytes(reader, bytes.data() + at, std::min(step, bytes.size() - at));
        // Drained after each piece, since one piece may finish several frames; a body is copied
        // out because the next add_bytes ends its view.
        for (Frame frame = next_frame(reader); frame.kind != Frame::Kind::None; frame = next_frame(reader))
            seen.push_back(frame.kind == Frame::Kind::Message ? std::string(frame.body)
                           : frame.kind == Frame::Kind::BadHeader ? "<bad header>"
                                                                  : "<too large>");
    }
    return seen;
}

TEST(MessageFrame, SplitsWhateverThePieces)
{
    // The second header is lower case, has two spaces and a further line; the last body is empty
    // and still counts as a message.
    std::string bytes = framed("{\"a\":1}") + "content-length:  2\r\nContent-Type: x\r\n\r\n{}" + framed("");
    for (std::size_t step : {1u, 3u, 1000u})
        EXPECT_EQ(frames_of(bytes, step), (std::vector<std::string>{"{\"a\":1}", "{}", ""})) << step;
}

TEST(MessageFrame, PassesOverWhatIsNoFrame)
{
    EXPECT_EQ(frames_of("Content-Type: x\r\n\r\n" + framed("{}"), 5), (std::vector<std::string>{"<bad header>", "{}"}));
    EXPECT_EQ(frames_of("Content-Length: 1x\r\n\r\n" + framed("{}"), 64), (std::vector<std::string>{"<bad header>", "{}"}));
    // Only the last is compared: the x's are refused once at 4100 bytes and again, from the 3
    // kept, when the empty line comes.
    EXPECT_EQ(frames_of(std::string(LARGEST_HEADER + 10, 'x') + "\r\n\r\n" + framed("{}"), 100).back(), "{}");
    // A body over the limit is passed over as it comes, and the next is read.
    std::string huge = "Content-Length: " + std::to_string(LARGEST_BODY + 1) + "\r\n\r\n";
    FrameReader reader;
    add_bytes(reader, huge.data(), huge.size());
    EXPECT_EQ(next_frame(reader).kind, Frame::Kind::TooLarge);
    EXPECT_EQ(reader.skipping, LARGEST_BODY + 1);
    reader.skipping = 3;  // as if the rest had come but three bytes
    std::string tail = "abc" + framed("{}");
    add_bytes(reader, tail.data(), tail.size());
    Frame frame = next_frame(reader);
    ASSERT_EQ(frame.kind, Frame::Kind::Message);
    EXPECT_EQ(frame.body, "{}");
}
