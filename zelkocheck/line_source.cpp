#include "line_source.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "entry_line.h"

static constexpr unsigned char UTF8_BOM[3] = {0xEF, 0xBB, 0xBF};

bool start_lines(LineSource& source, int fd)
{
    source.line = source.assembled;
    source.length = 0;
    source.line_number = 0;
    source.next_line_number = 1;
    source.bare_lfs = 0;
    source.first_bare_lf = source.last_bare_lf = -1;
    source.lf_mode = source.lone_lf = source.bom = source.ctrl_z = source.after_ctrl_z = false;
    source.overflow_complete = source.started = false;
    source.block_at = source.block_end = 0;
    source.replay_at = source.replay_end = 0;
    source.fill = 0;
    source.consumed = source.piece_start = 0;
    // A line at the block's start follows a CR LF for the kernels.
    plant_line_break(source.block);
    return start_kept_input(source.input, fd);
}

void end_lines(LineSource& source)
{
    close_kept_input(source.input);
}

// Whether any byte follows a Ctrl-Z that ends a block of got bytes at mark.
static bool bytes_after(LineSource& s, std::size_t mark, std::size_t got)
{
    if (mark + 1 < got)
        return true;
    unsigned char next;
    return read_kept(s.input, &next, 1) > 0;
}

// Reads the next block: 1 when it holds bytes, 0 at the end of the input,
// -1 on a read error. A block is cut short at a Ctrl-Z, and nothing after
// that is read but the one byte that tells whether there is more.
static int refill(LineSource& s)
{
    if (s.ctrl_z)
        return 0;
    ssize_t got = read_kept(s.input, s.block, READ_BLOCK_SIZE);
    if (got <= 0)
        return got == 0 ? 0 : -1;
    s.block_at = 0;
    s.block_end = static_cast<std::size_t>(got);
    if (!s.started) {
        s.started = true;
        if (s.block_end >= sizeof UTF8_BOM && std::memcmp(s.block, UTF8_BOM, sizeof UTF8_BOM) == 0) {
            s.bom = true;
            s.block_at = sizeof UTF8_BOM;
            s.consumed += sizeof UTF8_BOM;
        }
    }
    const void* mark = std::memchr(s.block + s.block_at, END_OF_FILE_MARK, s.block_end - s.block_at);
    if (mark) {
        s.block_end = static_cast<std::size_t>(static_cast<const unsigned char*>(mark) - s.block);
        s.ctrl_z = true;
        s.after_ctrl_z = bytes_after(s, s.block_end, static_cast<std::size_t>(got));
    }
    pad_block_end(s.block, s.block_end);
    return s.block_at < s.block_end ? 1 : 0;
}

// The bytes ready to be taken: the given-back ones first, then the block.
// 1 when there are some, 0 at the end of the input, -1 on a read error.
static int ready(LineSource& s, const unsigned char*& from, std::size_t& count)
{
    if (s.replay_at < s.replay_end) {
        from = s.replay + s.replay_at;
        count = s.replay_end - s.replay_at;
        return 1;
    }
    if (s.block_at == s.block_end) {
        int got = refill(s);
        if (got <= 0)
            return got;
    }
    from = s.block + s.block_at;
    count = s.block_end - s.block_at;
    return 1;
}

// Takes count of the bytes that ready offered.
static void consume(LineSource& s, std::size_t count)
{
    s.consumed += count;
    if (s.replay_at < s.replay_end) {
        assert(count <= s.replay_end - s.replay_at);
        s.replay_at += count;
    } else {
        assert(count <= s.block_end - s.block_at);
        s.block_at += count;
    }
}

// Appends bytes to the line being assembled; the caller guarantees room.
static void append(LineSource& s, const unsigned char* from, std::size_t count)
{
    assert(s.fill + count <= LONGEST_LINE);
    std::memcpy(s.assembled + s.fill, from, count);
    s.fill += count;
}

// The input ended: an unfinished line is NoLineBreak, unless a Ctrl-Z cut
// it off, which the programs pass over without a word.
static Piece input_ended(LineSource& s)
{
    s.line = s.assembled;
    s.length = s.fill;
    return s.fill > 0 && !s.ctrl_z ? Piece::NoLineBreak : Piece::End;
}

// The LONGEST_LINE bytes of a line that does not fit, with a byte waiting after them.
static Piece held_overflow(LineSource& s)
{
    s.line = s.assembled;
    s.length = s.fill;
    return Piece::Overflow;
}

// The next bytes for the line being assembled, at most as many as still fit:
// true with from and span set, or false with stop set to the piece that
// ends the line here (a read error, the end of the input, an overflow).
static bool next_span(LineSource& s, const unsigned char*& from, std::size_t& span, Piece& stop)
{
    std::size_t count;
    int got = ready(s, from, count);
    if (got <= 0) {
        stop = got < 0 ? Piece::ReadError : input_ended(s);
        return false;
    }
    if (s.fill == LONGEST_LINE) {
        stop = held_overflow(s);
        return false;
    }
    span = std::min(count, LONGEST_LINE - s.fill);
    return true;
}

// Notes the LFs without a CR before them among the first count bytes of
// the piece, where lines end for an editor but not for the programs.
static void note_bare_lfs(LineSource& s, std::size_t count)
{
    for (const char* at = s.line; (at = static_cast<const char*>(std::memchr(at, '\n', count - (at - s.line))));
         ++at) {
        if (at > s.line && at[-1] == '\r')
            continue;
        long index = at - s.line;
        if (s.first_bare_lf < 0)
            s.first_bare_lf = index;
        s.last_bare_lf = index;
        s.bare_lfs += 1;
    }
}

// In CR LF mode lines end as the line rules say (find_line_end). A line
// that lies in one run of the block is handed out where it lies; one that
// does not is assembled, with the byte after a full line if there is one,
// so that the rules can tell a line too long.
static Piece next_crlf_line(LineSource& s)
{
    // Bytes are given back only when LF mode starts, or after a lone LF
    // line: then they are the one line after it, up to its CR LF, which is
    // handed out where it lies.
    assert(s.replay_at == s.replay_end ||
           (s.replay_end - s.replay_at >= 2 && s.replay[s.replay_end - 2] == '\r' && s.replay[s.replay_end - 1] == '\n'));
    for (;;) {
        const unsigned char* from;
        std::size_t count;
        int got = ready(s, from, count);
        if (got <= 0) {
            Piece stop = got < 0 ? Piece::ReadError : input_ended(s);
            note_bare_lfs(s, s.fill);
            return stop;
        }
        const char* start = reinterpret_cast<const char*>(from);
        std::size_t before = s.fill;  // bytes of the line assembled before this run
        std::size_t take = count;
        if (before > 0) {
            take = std::min(count, LONGEST_LINE + 1 - before);
            std::memcpy(s.assembled + before, from, take);
            start = s.assembled;
        }
        LineEnd end = find_line_end(start, before + take);
        // The block is cut at a Ctrl-Z, so a line never meets one here.
        assert(end.kind != LineEnd::Kind::EndMark);
        switch (end.kind) {
        case LineEnd::Kind::Line:
            consume(s, end.length - before);
            s.line = start;
            s.length = end.length;
            s.fill = before > 0 ? end.length : 0;
            note_bare_lfs(s, end.length - 1);
            s.next_line_number = s.line_number + 1 + s.bare_lfs;
            return Piece::Line;
        case LineEnd::Kind::TooLong:
            if (before == 0)
                std::memcpy(s.assembled, from, LONGEST_LINE);
            consume(s, LONGEST_LINE - before);
            s.fill = LONGEST_LINE;
            held_overflow(s);
            note_bare_lfs(s, LONGEST_LINE);
            return Piece::Overflow;
        case LineEnd::Kind::EndMark:
        case LineEnd::Kind::Partial:
            break;
        }
        if (before == 0)
            std::memcpy(s.assembled, from, take);
        consume(s, take);
        s.fill = before + take;
    }
}

// Ends the assembled line of text bytes with a CR LF, or, if it is too
// long for the programs, hands it out as an Overflow that has ended.
static Piece lf_line_done(LineSource& s, std::size_t text)
{
    s.line = s.assembled;
    s.next_line_number = s.line_number + 1;
    if (text > LONGEST_LINE_TEXT) {
        s.length = text;
        s.overflow_complete = true;
        return Piece::Overflow;
    }
    s.assembled[text] = '\r';
    s.assembled[text + 1] = '\n';
    s.length = text + 2;
    return Piece::Line;
}

// In LF mode every line is assembled, for the CR LF put in its place.
static Piece next_lf_line(LineSource& s)
{
    for (;;) {
        const unsigned char* from;
        std::size_t span;
        Piece stop;
        if (!next_span(s, from, span, stop))
            return stop;
        const void* lf = std::memchr(from, '\n', span);
        std::size_t take = lf ? static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - from) + 1 : span;
        append(s, from, take);
        consume(s, take);
        if (lf) {
            std::size_t text = s.fill - 1;
            if (text > 0 && s.assembled[text - 1] == '\r')
                text -= 1;
            return lf_line_done(s, text);
        }
    }
}

LineSpan whole_lines(LineSource& s)
{
    LineSpan span;
    if (s.lf_mode || s.replay_at < s.replay_end || s.block_at >= s.block_end)
        return span;
    if (s.block_at > 0 && !(s.block_at >= 2 && s.block[s.block_at - 2] == '\r' && s.block[s.block_at - 1] == '\n'))
        return span;  // after the byte order mark
    const unsigned char* end = whole_lines_end(s.block + s.block_at, s.block + s.block_end);
    if (end > s.block + s.block_at) {
        span.bytes = reinterpret_cast<const char*>(s.block + s.block_at);
        span.size = static_cast<std::size_t>(end - (s.block + s.block_at));
        span.offset = static_cast<unsigned>(s.block_at % CLASS_WORD_BYTES);
    }
    return span;
}

void skip_whole_lines(LineSource& s, std::size_t bytes, long lines)
{
    assert(s.block_at + bytes <= s.block_end);
    consume(s, bytes);
    s.next_line_number += lines;
}

Piece next_piece(LineSource& s)
{
    s.piece_start = s.consumed;
    s.line_number = s.next_line_number;
    s.fill = 0;
    s.bare_lfs = 0;
    s.first_bare_lf = s.last_bare_lf = -1;
    s.overflow_complete = false;
    s.lone_lf = false;
    s.line = s.assembled;
    s.length = 0;
    return s.lf_mode ? next_lf_line(s) : next_crlf_line(s);
}

Skipped skip_overlong(LineSource& s)
{
    Skipped skipped;
    s.next_line_number = s.line_number + 1;
    if (s.overflow_complete) {
        skipped.text_length = s.length;
        return skipped;
    }
    assert(s.fill == LONGEST_LINE);
    std::size_t text = s.fill;
    char last = s.assembled[s.fill - 1];
    for (;;) {
        const unsigned char* from;
        std::size_t count;
        if (ready(s, from, count) <= 0)
            break;  // the end, or a read error that the next piece reports
        const void* found = std::memchr(from, '\n', count);
        if (!found) {
            text += count;
            last = static_cast<char>(from[count - 1]);
            consume(s, count);
            continue;
        }
        std::size_t lf = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - from);
        bool after_cr = (lf > 0 ? static_cast<char>(from[lf - 1]) : last) == '\r';
        text = text + lf - (after_cr ? 1 : 0);
        consume(s, lf + 1);
        if (!after_cr && !s.lf_mode) {
            skipped.bare_lf = true;
            s.lf_mode = true;
        }
        break;
    }
    skipped.text_length = text;
    return skipped;
}

Piece split_at_bare_lf(LineSource& s, bool lone)
{
    assert(!s.lf_mode && s.first_bare_lf >= 0 && s.replay_at == s.replay_end);
    std::size_t cut = static_cast<std::size_t>(s.first_bare_lf);
    assert(cut < s.length);
    std::size_t tail = s.length - (cut + 1);
    std::memcpy(s.replay, s.line + cut + 1, tail);
    s.consumed -= tail;
    s.replay_at = 0;
    s.replay_end = tail;
    std::memmove(s.assembled, s.line, cut);
    s.lf_mode = true;
    s.bare_lfs = 0;
    s.first_bare_lf = s.last_bare_lf = -1;
    Piece piece = lf_line_done(s, cut);
    if (lone) {
        s.lf_mode = false;
        s.lone_lf = true;
    }
    return piece;
}
