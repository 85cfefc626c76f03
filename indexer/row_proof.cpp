#include "row_proof.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "cpu_features.h"
#include "kana_rows.h"
#include "syntax_check.h"

// The proof takes a span whole or looks at it line by line.
//
// Whole: one pass over the classes, 64 bytes to an operation, that finds
// nothing that a span of well-formed lines of one row would not show.
// The kernels mark the start of each line of the row after the first (the
// ':' after a CR LF and before the row's kana); they and the span's first
// byte begin its lines (B). The header region of a line runs from its
// start up to the first framing byte (byte_classes.h) after it: it is (the
// framing bytes but the starts) - B as one long subtraction, whose borrow
// carries a header over into the next word. That first framing byte must
// be a ';', with a '/' after it and none in the header region. A span of n
// such lines holds at least 4 n framing bytes: each line's ':', ';' and CR
// LF; one more anywhere (a TAB, a NUL, a second ':' or ';', a bare CR or
// LF, a line of another row or without a ':') breaks the count of exactly
// 4 n. So do a '/' after a '/' ("//"), and a line start without a '/'
// three bytes before (the one before the CR LF of the line before). A line
// longer than 1023 bytes leaves at least fifteen words in a row without a
// line start. Any of these sends the span to the line-by-line look.
//
// Line by line (a span with a row change, or with a problem): each line as
// the reference path splits it, taken while the reference checks pass, the
// line holds no framing byte but its ':', its ';' and its CR LF, and it is
// of the row. It stops at the first line that fails: always on a line
// boundary.

namespace {

using Bits = std::uint64_t;

constexpr std::size_t LONGEST_LINE = LINE_BUFFER_SIZE - 1;
constexpr unsigned LONG_GAP = 15;  // words in a row without a line end: a line may be too long
constexpr SyntaxRules DICTIONARY_RULES{true, 0};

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

// The lines from the span's start that the reference path accepts in the
// row and that hold no framing byte but the ':' first and the CR LF last.
RowProof line_by_line(const char* bytes, std::size_t size, const unsigned char* head)
{
    RowProof proof;
    std::size_t start = 0;
    for (std::size_t at = 0; at < size && at - start < LONGEST_LINE; ++at) {
        auto byte = static_cast<unsigned char>(bytes[at]);
        if (!is_framing_byte(byte) || byte == ';' || at == start)
            continue;  // (the rules count the ';')
        if (byte != '\r' || at + 1 >= size || bytes[at + 1] != '\n')
            break;  // a framing byte out of place
        std::size_t length = at + 2 - start;
        const char* line = bytes + start;
        if (length > LONGEST_LINE || line[0] != ':' || static_cast<unsigned char>(line[1]) != head[0] ||
            static_cast<unsigned char>(line[2]) != head[1] ||
            check_header_syntax(line, length, DICTIONARY_RULES) != SyntaxRule::None)
            break;
        proof.bytes = at + 2;
        proof.lines += 1;
        start = at + 2;
        at += 1;
    }
    return proof;
}


// The proof itself, built twice (below): for any x86-64 (or other
// processor), and for one with BMI1, BMI2, POPCNT and LZCNT, which count
// and find bits in one instruction each.
[[gnu::always_inline]] inline RowProof prove(const LineSpan& span, int row)
{
    const auto* kana = reinterpret_cast<const unsigned char*>(KANA_ROWS[row]);
    if (span.size == 0 || span.head[0] != kana[0] || span.head[1] != kana[1])
        return {};
    const auto* base = reinterpret_cast<const unsigned char*>(span.bytes) - span.offset;  // byte 0 of words[0]
    const std::size_t offset = span.offset;
    const std::size_t end = offset + span.size;
    const std::size_t last = (end - 1) / 64;  // the word of the span's last byte
    const ByteClasses* const words = span.words;

    // The first line's ':' and kana, and the last line's '/': the lines
    // outside the span that would frame them are not looked at.
    bool clean = base[offset] == ':' && base[offset + 1] == kana[0] && base[offset + 2] == kana[1] &&
                 base[end - 3] == '/';

    // One pass over the classes. The two counts share one register: the
    // framing bytes in the low half, the line ends in the high.
    struct Pass {
        Bits slash_before = 0, first_before = 0, borrow = 0, bad = 0;
        Bits counts = 0;
        unsigned gap = 0;

        // starts: the line starts in the word but the span's first; first:
        // that one, if it is in the word.
        [[gnu::always_inline]] void word(Bits framing, Bits delimiter, Bits starts, Bits first)
        {
            const Bits slash = delimiter & ~framing;
            const Bits all_starts = starts | first;
            const Bits rest = framing & ~all_starts;
            const Bits header = subtract_with_borrow(rest, all_starts, borrow);
            const Bits header_end = rest & ~header;  // the first framing byte after each start
            bad |= (header & slash)                                       // a '/' before it
                   | (header_end & ~delimiter)                            // it is no ';' (a framing delimiter)
                   | ((header_end << 1 | first_before >> 63) & ~slash)    // no '/' after it
                   | (slash & (slash << 1 | slash_before >> 63))          // "//"
                   | (starts & ~(slash << 3 | slash_before >> 61));       // no '/' before the CR LF before
            counts += static_cast<Bits>(std::popcount(framing)) + (static_cast<Bits>(std::popcount(starts)) << 32);
            gap = starts ? 0 : gap + 1;
            bad |= gap >= LONG_GAP;
            slash_before = slash;
            first_before = header_end;
        }

        // A word at an edge of the span: its bits outside the span cleared.
        [[gnu::always_inline]] void edge_word(const ByteClasses& c, Bits valid, Bits first)
        {
            word(c.framing & valid, c.delimiter & valid, c.line_start & valid & ~first, first);
        }
    } pass;
    if (!clean)
        pass.bad = 1;
    else if (last == 0) {
        pass.edge_word(words[0], valid_bits(0, offset, end, 0), Bits{1} << offset);
    } else {
        pass.edge_word(words[0], valid_bits(0, offset, end, last), Bits{1} << offset);
        // The words between, in runs of eight between looks at the bad bits.
        std::size_t w = 1;
        for (; w + 8 <= last && pass.bad == 0; w += 8)
            for (std::size_t i = w; i < w + 8; ++i)
                pass.word(words[i].framing, words[i].delimiter, words[i].line_start, 0);
        for (; w < last && pass.bad == 0; ++w)
            pass.word(words[w].framing, words[w].delimiter, words[w].line_start, 0);
        pass.edge_word(words[last], valid_bits(last, offset, end, last), 0);
    }
    bool bad = pass.bad != 0;
    clean = !bad;
    const std::size_t framing_count = pass.counts & 0xFFFFFFFF, later_starts = pass.counts >> 32;

    // The count of framing bytes. (A line too long, the last one too,
    // leaves words without a line end.)
    const std::size_t lines = later_starts + 1;
    if (clean && framing_count == 4 * lines)
        return {span.size, static_cast<long>(lines), true};
    return line_by_line(span.bytes, span.size, kana);
}

RowProof prove_generic(const LineSpan& span, int row)
{
    return prove(span, row);
}

#if defined(ZELKO_X86_KERNELS)
[[gnu::target("arch=x86-64-v3")]] RowProof prove_x86_64_v3(const LineSpan& span, int row)
{
    return prove(span, row);
}
#endif

bool variant_available(RowProofVariant variant)
{
    switch (variant) {
    case RowProofVariant::Generic:
        return true;
    case RowProofVariant::X86_64_V3:
#if defined(ZELKO_X86_KERNELS)
    {
        CpuFeatures features = cpu_features();
        return features.avx2 && features.bit_manipulation;
    }
#else
        break;
#endif
    }
    return false;
}

}  // namespace

bool row_proof_variant_available(RowProofVariant variant)
{
    return variant_available(variant);
}

RowProof prove_row_lines_with(RowProofVariant variant, const LineSpan& span, int row)
{
#if defined(ZELKO_X86_KERNELS)
    if (variant == RowProofVariant::X86_64_V3)
        return prove_x86_64_v3(span, row);
#endif
    (void)variant;
    return prove_generic(span, row);
}

namespace {

// Chosen once, with the byte-class kernel: the AVX2 kernel runs where the
// processor has the instructions of the second build too (every x86-64
// with AVX2 has them), so that a run forced to the SSE2 or the reference
// kernel measures what a processor without them would do.
RowProofVariant chosen_variant = RowProofVariant::Generic;
bool variant_chosen = false;

}  // namespace

RowProofVariant row_proof_variant()
{
    if (!variant_chosen) {
        chosen_variant = byte_class_kernel() == ByteClassKernel::Avx2 && variant_available(RowProofVariant::X86_64_V3)
                             ? RowProofVariant::X86_64_V3
                             : RowProofVariant::Generic;
        variant_chosen = true;
    }
    return chosen_variant;
}

RowProof prove_row_lines(const LineSpan& span, int row)
{
    return prove_row_lines_with(row_proof_variant(), span, row);
}

RowProof take_proven_lines(EntryReader& reader, int row)
{
    RowProof taken;
    for (;;) {
        LineSpan span = reader.whole_lines();
        RowProof proof = prove_row_lines(span, row);
        reader.skip_lines(proof.bytes);
        taken.bytes += proof.bytes;
        taken.lines += proof.lines;
        if (proof.bytes == 0 || proof.bytes < span.size)
            return taken;  // a line for the reference path, or the end of the block
    }
}
