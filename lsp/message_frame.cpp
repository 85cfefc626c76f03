/*
 * Cuts the client's byte stream into messages and puts the header before outgoing ones. The caller
 * adds bytes as they come, then asks for frames until the kind is None. Both calls share the
 * reader: next_frame only moves taken forward, and the next add_bytes drops those bytes, which
 * ends the life of a body view into buffer.
 */
#include "message_frame.h"

#include <cctype>
#include <cstring>

void add_bytes(FrameReader& reader, const char* bytes, std::size_t count)
{
    // skipping is above zero only once the whole buffer has been taken, so the first new bytes
    // continue the refused body and need not reach the buffer.
    if (reader.skipping > 0) {
        std::size_t pass = count < reader.skipping ? count : reader.skipping;
        reader.skipping -= pass;
        bytes += pass;
        count -= pass;
    }
    // What was handed out is dropped before more comes in.
    if (reader.taken > 0) {
        reader.buffer.erase(0, reader.taken);
        reader.taken = 0;
    }
    reader.buffer.append(bytes, count);
}

// The value of Content-Length in the header, or -1 when it has none that
// is a number.
static long long content_length(std::string_view header)
{
    // An array, so that sizeof counts the name: 15 characters and the NUL.
    static constexpr char NAME[] = "content-length:";
    std::size_t from = 0;
    while (from < header.size()) {
        std::size_t end = header.find("\r\n", from);
        if (end == std::string_view::npos)
            end = header.size();
        std::string_view line = header.substr(from, end - from);
        from = end + 2;
        if (line.size() < sizeof NAME - 1)
            continue;
        bool same = true;
        for (std::size_t i = 0; i + 1 < sizeof NAME; ++i)
            same = same && std::tolower(static_cast<unsigned char>(line[i])) == NAME[i];
        if (!same)
            continue;
        std::string_view value = line.substr(sizeof NAME - 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.remove_suffix(1);
        // Eighteen digits stay below 2^63, so number cannot overflow.
        if (value.empty() || value.size() > 18)
            return -1;
        long long number = 0;
        for (char c : value) {
            if (c < '0' || c > '9')
                return -1;
            number = number * 10 + (c - '0');
        }
        return number;
    }
    return -1;
}

Frame next_frame(FrameReader& reader)
{
    Frame frame;
    std::string_view rest(reader.buffer);
    rest.remove_prefix(reader.taken);
    std::size_t end = rest.find("\r\n\r\n");
    if (end == std::string_view::npos) {
        if (rest.size() > LARGEST_HEADER) {
            // No header ends in reach: pass over all but what may begin its end.
            reader.taken += rest.size() - 3;
            frame.kind = Frame::Kind::BadHeader;
        }
        return frame;
    }
    if (end > LARGEST_HEADER) {
        reader.taken += end + 4;
        frame.kind = Frame::Kind::BadHeader;
        return frame;
    }
    long long length = content_length(rest.substr(0, end));
    if (length < 0) {
        reader.taken += end + 4;
        frame.kind = Frame::Kind::BadHeader;
        return frame;
    }
    std::size_t size = static_cast<std::size_t>(length);
    // Tested before the wait for the whole body, so that a refused one is not gathered in memory.
    // With 10 of its bytes here, those 10 are taken and size - 10 are left to skipping.
    if (size > LARGEST_BODY) {
        std::size_t here = rest.size() - end - 4;
        std::size_t pass = here < size ? here : size;
        reader.taken += end + 4 + pass;
        reader.skipping = size - pass;
        frame.kind = Frame::Kind::TooLarge;
        return frame;
    }
    // Nothing is taken while the body is short: the same header is read again after more bytes.
    // For "Content-Length: 2" end is 17, the body starts at 21 and the frame takes 23 bytes.
    if (rest.size() - end - 4 < size)
        return frame;
    frame.body = rest.substr(end + 4, size);
    frame.kind = Frame::Kind::Message;
    reader.taken += end + 4 + size;
    return frame;
}

std::string framed(std::string_view body)
{
    std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    out.append(body);
    return out;
}
