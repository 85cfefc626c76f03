// The base protocol's framing: a header of "Name: value" lines, of which
// Content-Length counts the bytes of the body, an empty line, the body.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The largest body taken; a larger one is refused and its bytes passed over,
// so that memory stays bounded by what is open.
inline constexpr std::size_t LARGEST_BODY = std::size_t{1} << 30;
// A header longer than this without its empty line is no header.
inline constexpr std::size_t LARGEST_HEADER = 4096;

struct FrameReader {
    std::string buffer;        // bytes received and not yet taken
    std::size_t taken = 0;     // of buffer, already handed out
    std::size_t skipping = 0;  // bytes of a refused body still to pass over
};

struct Frame {
    enum class Kind {
        None,       // no whole message yet: give more bytes
        Message,    // body holds it (valid until the next call)
        BadHeader,  // a header without a Content-Length, or too long: passed over
        TooLarge,   // a body over LARGEST_BODY: being passed over
    };
    Kind kind = Kind::None;
    std::string_view body;
};

// Adds count bytes from the client.
void add_bytes(FrameReader& reader, const char* bytes, std::size_t count);

// The next frame of what was added.
Frame next_frame(FrameReader& reader);

// The bytes that send body as one message.
std::string framed(std::string_view body);
