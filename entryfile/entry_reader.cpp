#include "entry_reader.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "system_io.h"

namespace {

constexpr long LONGEST = static_cast<long>(LONGEST_LINE);

// The bits of word w that stand for bytes from..to-1 of the block.
std::uint64_t bits_between(std::size_t w, std::size_t from, std::size_t to)
{
    std::size_t base = w * CLASS_WORD_BYTES;
    std::uint64_t bits = ~std::uint64_t{0};
    if (from > base)
        bits &= ~std::uint64_t{0} << (from - base);
    if (to < base + CLASS_WORD_BYTES)
        bits &= (std::uint64_t{1} << (to - base)) - 1;
    return bits;
}

// The read size from the environment (the test hook), or the whole block.
std::size_t read_size_wanted()
{
    const char* wanted = std::getenv("ZELKO_READ_SIZE");
    if (!wanted || !*wanted)
        return READ_BLOCK_SIZE;
    char* end = nullptr;
    unsigned long size = std::strtoul(wanted, &end, 10);
    if (*end != '\0' || size == 0 || size > READ_BLOCK_SIZE)
        return READ_BLOCK_SIZE;
    return size;
}

// Clears the bits of the last word that stand for bytes past the block end.
void clear_past_end(EntryReader& r)
{
    if (r.block_end % CLASS_WORD_BYTES == 0)
        return;
    std::size_t w = r.block_end / CLASS_WORD_BYTES;
    std::uint64_t keep = bits_between(w, 0, r.block_end);
    ByteClasses& c = r.classes[w];
    c.framing &= keep;
    c.delimiter &= keep;
    c.line_start &= keep;
}

// True if the byte at offset at (a framing byte) is the LF of a CR LF that
// ends the current line: its CR belongs to the line.
bool ends_line(const EntryReader& r, long at)
{
    return r.block()[at] == '\n' && at > r.line_start && r.block()[at - 1] == '\r';
}

// The reader looks at no line starts (a fast path classifies its spans
// itself): no line head at all.
constexpr unsigned char NO_LINE_HEAD[2] = {0, 0};

// Classifies the block from the position on through byte need - 1 (or
// what is left of it): the bytes read_line is about to look at, and no
// more, so that they and their classes are still in the nearest cache when
// it does, and nothing a fast path takes is classified here. A Ctrl-Z cuts
// the block short.
void classify_through(EntryReader& r, std::size_t need)
{
    std::size_t words_end = (r.block_end + CLASS_WORD_BYTES - 1) / CLASS_WORD_BYTES;
    std::size_t from = std::max(r.classified_end, r.position) / CLASS_WORD_BYTES;
    std::size_t to = std::min(words_end, (need + CLASS_WORD_BYTES - 1) / CLASS_WORD_BYTES);
    if (to <= from)
        return;
    unsigned char* bytes = r.block() + from * CLASS_WORD_BYTES;
    if (classify_bytes(bytes, to - from, NO_LINE_HEAD, r.classes + from)) {
        std::size_t size = std::min(to * CLASS_WORD_BYTES, r.block_end) - from * CLASS_WORD_BYTES;
        if (const void* mark = std::memchr(bytes, END_OF_FILE_MARK, size)) {
            r.block_end = static_cast<std::size_t>(static_cast<const unsigned char*>(mark) - r.block());
            r.ended = true;
            words_end = to = (r.block_end + CLASS_WORD_BYTES - 1) / CLASS_WORD_BYTES;
        }
    }
    if (to == words_end)
        clear_past_end(r);
    r.classified_end = std::min(to * CLASS_WORD_BYTES, r.block_end);
}

// Moves the part of the current line read so far in front of the block and
// reads the next block into it: 1 when bytes came, 0 at the end of the
// input, -1 on a read error.
int next_block(EntryReader& r)
{
    if (r.ended)
        return 0;
    unsigned char* block = r.block();
    std::size_t carried = static_cast<std::size_t>(static_cast<long>(r.block_end) - r.line_start);
    assert(carried <= LONGEST_LINE);
    if (carried > 0)
        std::memmove(block - carried, block + r.line_start, carried);
    r.line_start = -static_cast<long>(carried);
    // The line follows a CR LF (the file's, or one that stands for the start
    // of the file), as the kernels see it, which look two bytes back.
    block[r.line_start - 2] = '\r';
    block[r.line_start - 1] = '\n';
    r.position = r.block_end = r.whole_end = r.classified_end = 0;

    ssize_t got = read_some(r.fd, block, r.read_size);
    if (got <= 0)
        return got == 0 ? 0 : -1;
    r.block_end = static_cast<std::size_t>(got);
    // The bytes after the end up to the end of its word, and the few after
    // that which the kernels read as neighbours: defined, in no class.
    std::size_t words = (r.block_end + CLASS_WORD_BYTES - 1) / CLASS_WORD_BYTES;
    std::memset(block + r.block_end, ' ', words * CLASS_WORD_BYTES + 3 - r.block_end);
    return 1;
}

}  // namespace

bool open_entry_file(EntryReader& reader, const char* path)
{
    int fd = open_regular_file(path);
    if (fd < 0)
        return false;
    reader.fd = fd;
    reader.line = nullptr;
    reader.fill = 0;
    reader.length = 0;
    reader.read_size = read_size_wanted();
    reader.line_start = 0;
    reader.position = reader.block_end = reader.whole_end = reader.classified_end = 0;
    reader.ended = false;
    return true;
}

void close_entry_file(EntryReader& reader)
{
    if (reader.fd >= 0)
        close(reader.fd);
    reader.fd = -1;
}

void EntryReader::reset()
{
    fill = 0;
    length = 0;
}

LineRead EntryReader::read_line()
{
    line_start = static_cast<long>(position);
    fill = 0;
    length = 0;
    for (;;) {
        if (position == block_end) {
            int got = next_block(*this);
            line = reinterpret_cast<const char*>(block() + line_start);
            if (got < 0)
                return LineRead::ReadError;
            if (got == 0) {
                // A partial line before a Ctrl-Z is dropped without a word.
                fill = static_cast<std::size_t>(static_cast<long>(block_end) - line_start);
                return fill > 0 && !ended ? LineRead::NoLineBreak : LineRead::End;
            }
        }
        // Look for the line's CR LF as far as the line may reach, and
        // classify that far first, the byte waiting after a full line too:
        // a Ctrl-Z there cuts the block.
        std::size_t limit = block_end;
        if (line_start + LONGEST < static_cast<long>(limit))
            limit = static_cast<std::size_t>(line_start + LONGEST);
        classify_through(*this, std::max(limit, position + 1));
        limit = std::min(limit, block_end);
        if (position == block_end)
            continue;
        long stored = static_cast<long>(position) - line_start;
        if (stored == LONGEST) {  // a byte is waiting but the line is full
            line = reinterpret_cast<const char*>(block() + line_start);
            fill = static_cast<std::size_t>(stored);
            return LineRead::Overflow;
        }

        // An LF that ends a line follows its CR, and both are framing bytes:
        // only framing bytes after framing bytes are looked at.
        // (The byte before the position may lie before the block, in the
        // part of the line carried in front of it.)
        std::uint64_t framing_before = is_framing_byte(block()[static_cast<long>(position) - 1]) ? ~std::uint64_t{0} : 0;
        for (std::size_t w = position / CLASS_WORD_BYTES; w * CLASS_WORD_BYTES < limit; ++w) {
            const std::uint64_t framing = classes[w].framing;
            std::uint64_t candidates = framing & (framing << 1 | framing_before >> 63);
            framing_before = framing;
            for (candidates &= bits_between(w, position, limit); candidates; candidates &= candidates - 1) {
                long at = static_cast<long>(w * CLASS_WORD_BYTES) + std::countr_zero(candidates);
                if (ends_line(*this, at)) {
                    line = reinterpret_cast<const char*>(block() + line_start);
                    length = static_cast<std::size_t>(at - line_start + 1);
                    position = static_cast<std::size_t>(at) + 1;
                    return LineRead::Line;
                }
            }
        }
        position = limit;
    }
}

LineSpan EntryReader::whole_lines()
{
    LineSpan span;
    whole_end = position;
    const unsigned char* bytes = block();
    std::size_t end = std::min(block_end, position + WHOLE_LINES_BYTES);
    // Back from there to the last LF that ends a CR LF: lines are short.
    while (end > position) {
        const void* found = memrchr(bytes + position, '\n', end - position);
        if (!found)
            return span;
        std::size_t at = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - bytes);
        if (at > position && bytes[at - 1] == '\r') {
            whole_end = at + 1;
            span.bytes = reinterpret_cast<const char*>(bytes + position);
            span.size = whole_end - position;
            span.offset = static_cast<unsigned>(position % CLASS_WORD_BYTES);
            return span;
        }
        end = at;
    }
    return span;
}

void EntryReader::skip_lines(std::size_t bytes)
{
    assert(position + bytes <= whole_end);
    position += bytes;
}
