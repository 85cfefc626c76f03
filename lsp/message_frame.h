// The base protocol's framing: a header of "Name: value" lines, of which
// Content-Length counts the bytes of the body, an empty line, the body.
// Lines may end in CR LF or in LF alone.
//
// Outside input: after a header that cannot be taken the reader goes on at
// the next "Content-Length:" wherever it stands, and a body still being
// gathered ends where "Content-Length:", digits and a line end stand in it,
// which no JSON text holds raw; so one bad frame costs that frame alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The largest body taken (and so the largest document); a larger one is
// refused at once, without waiting for its bytes.
inline constexpr std::size_t LARGEST_BODY = std::size_t{1} << 30;
// A header longer than this without its empty line is no header.
inline constexpr std::size_t LARGEST_HEADER = 4096;

struct FrameReader {
    std::string buffer;          // bytes received and not yet taken
    std::size_t taken = 0;       // of buffer, already handed out or passed over
    bool seeking = false;        // after a bad frame: looking for the next Content-Length
    bool in_body = false;        // a header was taken; its body is being gathered
    std::size_t body_start = 0;  // of buffer, while in_body
    std::size_t body_size = 0;   // declared, while in_body
    std::size_t scanned = 0;     // of the body, looked through for a next header
};

struct Frame {
    enum class Kind {
        None,            // no whole message yet: give more bytes
        Message,         // body holds it (valid until the next call)
        NoLength,        // a header without a Content-Length, or too long
        BadLength,       // a Content-Length that is no number of bytes
        NegativeLength,  // a Content-Length below zero
        TooLarge,        // a Content-Length over LARGEST_BODY
        CutShort,        // a body that a next header ended before its length
    };
    Kind kind = Kind::None;
    std::string_view body;
};

// Adds count bytes from the client.
void add_bytes(FrameReader& reader, const char* bytes, std::size_t count);

// The next frame of what was added. After any kind but None and Message
// the reader has already moved on to where the next frame may start.
Frame next_frame(FrameReader& reader);

// The bytes of the body of frame, a Message that next_frame just gave, for
// a caller that decodes what it holds in place; valid as long as the body.
char* body_bytes(FrameReader& reader, const Frame& frame);

// The bytes that send body as one message.
std::string framed(std::string_view body);
