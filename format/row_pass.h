// The fast path's pass over a span, shared by its builds (row_proof.cpp for
// any processor, row_proof_sse2.cpp and row_proof_avx2.cpp with their own
// flags), each of which classifies the span's words as the pass reaches
// them, with its own kernel's words, so that the block is read once and no
// classes are stored. Only the builds include this file; what it defines is
// in an unnamed namespace, so each has a copy of its own made with its own
// flags, and none can be picked for another.
//
// The pass takes a span whole or leaves it to be looked at line by line.
// One pass over the classes (byte_classes.h), 64 bytes to an operation,
// finds nothing that a span of well-formed lines of one row would not show.
// The kernels mark the start of each line of the row after the first (the
// ':' after "/" CR LF and before the row's kana); they and the span's first
// byte begin its lines (B). The header region of a line runs from its
// start up to the first framing byte after it: it is (the framing bytes
// but the starts) - B as one long subtraction, whose borrow carries a
// header over into the next word. That first framing byte must be a ';',
// and no '/' may come before it. A span of n such lines holds at least 4 n
// framing bytes: each line's ':', ';' and CR LF; one more anywhere (a TAB,
// a NUL, a Ctrl-Z, a second ':' or ';', a bare CR or LF, a line of another
// row or without a ':' or without a '/' before its CR LF, a "//", a ';'
// with no '/' after it) breaks the count of exactly 4 n. A line longer than
// 1023 bytes leaves at least fifteen words in a row without a line start.
// Any of these leaves the span to the line-by-line look.
#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_classes.h"
#include "kana_rows.h"
#include "row_proof.h"

// The lines from the span's start that the reference path accepts in the
// row and that hold no framing byte but their ':', their ';' and their CR
// LF, one at a time with the reference checks (row_proof.cpp).
RowProof prove_lines_one_by_one(const char* bytes, std::size_t size, int row);

namespace {

using Bits = std::uint64_t;

constexpr unsigned LONG_GAP = 15;  // words in a row without a line start: a line may be too long

// a - b - 1 if borrow (0 or all ones) is set; borrow becomes all ones if
// the subtraction borrowed, 0 if not: a subtraction of many words, one
// word at a time.
[[gnu::always_inline]] inline Bits subtract_with_borrow(Bits a, Bits b, Bits& borrow)
{
#if defined(__x86_64__) && defined(__GNUC__)
    // The carry flag carries the borrow: three instructions (compilers
    // make six of the portable form below).
    asm("negq %[borrow]\n\t"
        "sbbq %[b], %[a]\n\t"
        "sbbq %[borrow], %[borrow]"
        : [a] "+r"(a), [borrow] "+r"(borrow)
        : [b] "r"(b)
        : "cc");
    return a;
#else
    Bits partial, difference;
    bool out = __builtin_sub_overflow(a, b, &partial);
    out |= __builtin_sub_overflow(partial, borrow & 1, &difference);
    borrow = out ? ~Bits{0} : 0;
    return difference;
#endif
}

// The bits of word w that stand for bytes of the span [offset, end).
[[gnu::always_inline]] inline Bits valid_bits(std::size_t w, std::size_t offset, std::size_t end, std::size_t last)
{
    Bits valid = ~Bits{0};
    if (w == 0)
        valid <<= offset;
    if (w == last && end % 64 != 0)
        valid &= (Bits{1} << (end % 64)) - 1;
    return valid;
}

// The state of the pass. The two counts share one register: the framing
// bytes in the low half, the line starts in the high.
struct RowPass {
    Bits borrow = 0, bad = 0;
    Bits counts = 0;
    unsigned gap = 0;

    // starts: the line starts in the word but the span's first; first: that
    // one, if it is in the word.
    [[gnu::always_inline]] void word(Bits framing, Bits delimiter, Bits starts, Bits first)
    {
        const Bits slash = delimiter & ~framing;
        const Bits all_starts = starts | first;
        const Bits rest = framing & ~all_starts;
        const Bits header = subtract_with_borrow(rest, all_starts, borrow);
        const Bits header_end = rest & ~header;  // the first framing byte after each start
        bad |= (header & slash)                 // a '/' before it
               | (header_end & ~delimiter);     // it is no ';' (a framing delimiter)
        counts += static_cast<Bits>(__builtin_popcountll(framing)) +
                  (static_cast<Bits>(__builtin_popcountll(starts)) << 32);
        gap = starts ? 0 : gap + 1;
        bad |= gap >= LONG_GAP;
    }

    // A word at an edge of the span: its bits outside the span cleared.
    [[gnu::always_inline]] void edge_word(const ByteClasses& c, Bits valid, Bits first)
    {
        word(c.framing & valid, c.delimiter & valid, c.line_start & valid & ~first, first);
    }
};

// The proof of span in row, with classify(word) the classes of the 64 bytes
// from word, made with the row's kana as line head.
template <class Classify>
[[gnu::always_inline]] inline RowProof prove_lines_of_row(const LineSpan& span, int row, Classify classify)
{
    const auto* kana = reinterpret_cast<const unsigned char*>(KANA_ROWS[row]);
    if (span.size == 0)
        return {};
    const auto* base = reinterpret_cast<const unsigned char*>(span.bytes) - span.offset;  // the first word
    const std::size_t offset = span.offset;
    const std::size_t end = offset + span.size;
    const std::size_t last = (end - 1) / 64;  // the word of the span's last byte

    // The first line's ':' and kana, and the last line's '/': the lines
    // outside the span that would frame them are not looked at.
    RowPass pass;
    if (base[offset] != ':' || base[offset + 1] != kana[0] || base[offset + 2] != kana[1] || base[end - 3] != '/')
        pass.bad = 1;
    else if (last == 0) {
        pass.edge_word(classify(base), valid_bits(0, offset, end, 0), Bits{1} << offset);
    } else {
        pass.edge_word(classify(base), valid_bits(0, offset, end, last), Bits{1} << offset);
        // The words between, in runs of eight between looks at the bad bits.
        std::size_t w = 1;
        for (; w + 8 <= last && pass.bad == 0; w += 8) {
            for (std::size_t i = w; i < w + 8; ++i) {
                const ByteClasses c = classify(base + 64 * i);
                pass.word(c.framing, c.delimiter, c.line_start, 0);
            }
        }
        for (; w < last && pass.bad == 0; ++w) {
            const ByteClasses c = classify(base + 64 * w);
            pass.word(c.framing, c.delimiter, c.line_start, 0);
        }
        pass.edge_word(classify(base + 64 * last), valid_bits(last, offset, end, last), 0);
    }

    // The count of framing bytes. (A line too long, the last one too,
    // leaves words without a line end.)
    const std::size_t framing_count = pass.counts & 0xFFFFFFFF, lines = (pass.counts >> 32) + 1;
    if (pass.bad == 0 && framing_count == 4 * lines)
        return {span.size, static_cast<long>(lines), true};
    return prove_lines_one_by_one(span.bytes, span.size, row);
}

}  // namespace
