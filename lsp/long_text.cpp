#include "long_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// A level of the value being walked: an object (with its member's name) or
// an array (with its element's index).
struct Level {
    bool array = false;
    bool name_next = false;  // in an object: the next string is a member's name
    std::size_t index = 0;
    std::string_view name;
};

// The bytes of the word that are '"', '\\' or a control character, which
// end a run of plain bytes of a string: the lowest one set is exact (a
// borrow may mark bytes above it).
std::uint64_t special_bytes(std::uint64_t word)
{
    constexpr std::uint64_t ONES = 0x0101010101010101ull;
    constexpr std::uint64_t HIGHS = 0x8080808080808080ull;
    auto zero_bytes = [](std::uint64_t v) { return (v - ONES) & ~v & HIGHS; };
    std::uint64_t below_space = (word - ONES * 0x20) & ~word & HIGHS;
    return below_space | zero_bytes(word ^ (ONES * '"')) | zero_bytes(word ^ (ONES * '\\'));
}

// The offset of the first '"', '\\' or control byte at or after from.
std::size_t plain_run_end(std::string_view text, std::size_t from)
{
#ifdef __SSE2__
    // Sixteen bytes at a time where the machine has it.
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    while (from + 16 <= text.size()) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        // Below 0x20 unsigned: compared as signed after flipping the top bit.
        __m128i control = _mm_cmplt_epi8(_mm_xor_si128(bytes, flip), _mm_xor_si128(space, flip));
        __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)), control);
        if (int mask = _mm_movemask_epi8(special))
            return from + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
        from += 16;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        while (from + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + from, 8);
            if (std::uint64_t special = special_bytes(word))
                return from + static_cast<std::size_t>(std::countr_zero(special) / 8);
            from += 8;
        }
    }
    while (from < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[from]);
        if (c == '"' || c == '\\' || c < 0x20)
            break;
        ++from;
    }
    return from;
}

int hex_digit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The four hex digits at at, or -1.
long hex4(std::string_view text, std::size_t at)
{
    if (at + 4 > text.size())
        return -1;
    long value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        int digit = hex_digit(text[at + i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Writes the UTF-8 of point at out; returns its bytes.
std::size_t append_utf8(char* out, char32_t point)
{
    if (point < 0x80) {
        out[0] = static_cast<char>(point);
        return 1;
    }
    if (point < 0x800) {
        out[0] = static_cast<char>(0xC0 | (point >> 6));
        out[1] = static_cast<char>(0x80 | (point & 0x3F));
        return 2;
    }
    if (point < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (point >> 12));
        out[1] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (point & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (point >> 18));
    out[1] = static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (point & 0x3F));
    return 4;
}

// Reads the string whose opening quote is at open, and returns the offset
// after its closing quote (npos when it has none); valid turns false for
// what is no valid JSON string (a raw control character, a bad escape, a
// lone surrogate). With out, decodes a valid string there, written bytes
// of it: out may be the string's own first byte, as no escape takes fewer
// bytes than what it stands for.
std::size_t read_string(std::string_view text, std::size_t open, char* out, std::size_t& written, bool& valid)
{
    valid = true;
    written = 0;
    for (std::size_t at = open + 1;;) {
        std::size_t plain = plain_run_end(text, at);
        if (out != nullptr && plain > at) {
            std::memmove(out + written, text.data() + at, plain - at);
            written += plain - at;
        }
        at = plain;
        if (at >= text.size())
            return std::string_view::npos;
        if (text[at] == '"')
            return at + 1;
        if (text[at] != '\\') {
            valid = false;
            at += 1;
            continue;
        }
        if (at + 1 >= text.size())
            return std::string_view::npos;
        char escape = text[at + 1];
        at += 2;
        char32_t point = 0;
        switch (escape) {
        case '"': point = '"'; break;
        case '\\': point = '\\'; break;
        case '/': point = '/'; break;
        case 'b': point = '\b'; break;
        case 'f': point = '\f'; break;
        case 'n': point = '\n'; break;
        case 'r': point = '\r'; break;
        case 't': point = '\t'; break;
        case 'u': {
            long unit = hex4(text, at);
            if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) {
                valid = false;
                continue;
            }
            at += 4;
            point = static_cast<char32_t>(unit);
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                long low = at + 1 < text.size() && text[at] == '\\' && text[at + 1] == 'u' ? hex4(text, at + 2) : -1;
                if (low < 0xDC00 || low > 0xDFFF) {
                    valid = false;
                    continue;
                }
                at += 6;
                point = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
            }
            break;
        }
        default:
            valid = false;
            continue;
        }
        if (out != nullptr)
            written += append_utf8(out + written, point);
    }
}

std::string path_of(const std::vector<Level>& levels)
{
    std::string path;
    for (const Level& level : levels) {
        path += '/';
        if (level.array)
            path += std::to_string(level.index);
        else
            path.append(level.name);
    }
    return path;
}

// Levels below this are counted, not kept: no text the server reads stands
// so deep, and a message of brackets alone must not cost more than itself.
constexpr std::size_t DEEPEST = 8;

}  // namespace

LongTexts take_long_texts(char* bytes, std::size_t size, SlimMessage& slim)
{
    std::string_view body(bytes, size);
    slim.body.clear();
    slim.texts.clear();
    if (body.size() < LONG_TEXT)
        return LongTexts::None;
    std::vector<Level> levels;
    std::size_t deeper = 0;  // levels past DEEPEST
    std::size_t copied = 0;  // of body, into slim.body
    for (std::size_t at = 0; at < body.size();) {
        char c = body[at];
        if (c == '"') {
            bool in_object = deeper == 0 && !levels.empty() && !levels.back().array;
            bool name = in_object && levels.back().name_next;
            // Only a member "text" is decoded.
            bool wanted = in_object && !name && levels.back().name == "text";
            bool valid = false;
            std::size_t written = 0;
            if (wanted) {
                // Decoded in place as it is read, in one pass: a string too
                // short to take gets its bytes back, for the parser.
                char before[LONG_TEXT];
                std::size_t saved = std::min(LONG_TEXT, body.size() - at - 1);
                std::memcpy(before, bytes + at + 1, saved);
                std::size_t end = read_string(body, at, bytes + at + 1, written, valid);
                if (end != std::string_view::npos && end - at - 2 < LONG_TEXT) {
                    std::memcpy(bytes + at + 1, before, end - at - 2);
                    at = end;
                    continue;
                }
                // The parser would refuse the message for it: so is it refused.
                if (end == std::string_view::npos || !valid)
                    return LongTexts::NoJson;
                slim.body.append(body.data() + copied, at - copied);
                slim.body += "\"\"";
                copied = end;
                slim.texts.push_back(LongText{path_of(levels), std::string_view(bytes + at + 1, written)});
                at = end;
                continue;
            }
            std::size_t end = read_string(body, at, nullptr, written, valid);
            if (end == std::string_view::npos)
                break;
            std::string_view inside = body.substr(at + 1, end - at - 2);
            if (name) {
                levels.back().name = inside;
                levels.back().name_next = false;
                // A member named again is the parser's last one: what was
                // taken of an earlier one goes.
                if (inside == "text" && !slim.texts.empty() && slim.texts.back().path == path_of(levels))
                    slim.texts.back().path.clear();
            }
            at = end;
            continue;
        }
        if (c == '{' || c == '[') {
            if (deeper > 0 || levels.size() == DEEPEST) {
                ++deeper;
            } else {
                Level level;
                level.array = c == '[';
                level.name_next = c == '{';
                levels.push_back(level);
            }
        } else if (c == '}' || c == ']') {
            if (deeper > 0)
                --deeper;
            else if (!levels.empty())
                levels.pop_back();
        } else if (c == ',' && deeper == 0 && !levels.empty()) {
            levels.back().index += 1;
            levels.back().name_next = !levels.back().array;
        }
        ++at;
    }
    if (slim.texts.empty())
        return LongTexts::None;
    slim.body.append(body.data() + copied, body.size() - copied);
    return LongTexts::Taken;
}

const std::string_view* long_text_at(const SlimMessage& slim, std::string_view path)
{
    for (const LongText& taken : slim.texts) {
        if (taken.path == path)
            return &taken.text;
    }
    return nullptr;
}
