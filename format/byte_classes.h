// The bytes of an entry file that the rules look at, found 64 at a time in
// one pass: one bit for each byte and class.
//
// There are three classes, because moving a mask out of a vector register
// is what such a pass spends its time on:
// - the framing bytes: CR, LF, ':', TAB, NUL, Ctrl-Z (every byte 0x00 to
//   0x1A, and ':'), and ';'; and with them the bytes out of place beside a
//   delimiter: a '/' right after a '/', and a byte other than '/' right
//   after a ';'. A line of the usual form ":head;/word/.../" CR LF holds
//   four of them: its ':', its ';' and its CR LF;
// - the delimiters '/' and ';' (so a ';' is framing and a delimiter, a '/'
//   a delimiter only, unless it is the second of "//");
// - the line starts of a row: a ':' after "/" CR LF (the end of a line
//   before it) and before the row's kana (the "line head", two bytes).
// Ctrl-Z, which ends the input, is reported on its own.
//
// Kernels: a portable byte-at-a-time loop (the reference), and on x86-64 an
// SSE2 and an AVX2 loop, each in a source file of its own compiled with its
// own flags (byte_words_sse2.h and byte_words_avx2.h hold their words for
// the files that share them), chosen as kernels.h says.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels.h"

inline constexpr std::size_t CLASS_WORD_BYTES = 64;

// The classes of 64 consecutive bytes: bit i stands for byte i.
struct ByteClasses {
    std::uint64_t framing;    // a byte 0x00 to 0x1A (CR, LF, TAB, NUL, Ctrl-Z, ...), ':' or ';'
    std::uint64_t delimiter;  // '/' or ';'
    std::uint64_t line_start;  // a ':' after "/" CR LF and before the line head
};

// True for the bytes that are framing wherever they stand.
constexpr bool is_framing_byte(unsigned char b)
{
    return b <= 0x1A || b == ':' || b == ';';
}

// The classes of the byte at at, from it and its neighbours (at[-3] to
// at[2]), as every kernel makes them.
constexpr bool is_framing_at(const unsigned char* at)
{
    return is_framing_byte(at[0]) || (at[0] == '/' && at[-1] == '/') || (at[-1] == ';' && at[0] != '/');
}
constexpr bool is_delimiter_at(const unsigned char* at)
{
    return at[0] == '/' || at[0] == ';';
}
constexpr bool is_line_start_at(const unsigned char* at, const unsigned char* head)
{
    return at[0] == ':' && at[-3] == '/' && at[-2] == '\r' && at[-1] == '\n' && at[1] == head[0] && at[2] == head[1];
}

// The classes of the 64 bytes from bytes, one byte at a time: the reference
// that the kernels are held to.
constexpr ByteClasses classify_word_reference(const unsigned char* bytes, const unsigned char* head)
{
    ByteClasses classes{};
    for (unsigned i = 0; i < CLASS_WORD_BYTES; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        classes.framing |= is_framing_at(bytes + i) ? bit : 0;
        classes.delimiter |= is_delimiter_at(bytes + i) ? bit : 0;
        classes.line_start |= is_line_start_at(bytes + i, head) ? bit : 0;
    }
    return classes;
}

// Classifies words * 64 bytes from bytes (which need not be aligned) into
// out[0 .. words - 1], with head the two bytes of the line head. The three
// bytes before bytes and the two after the last are read as neighbours.
// Returns true if the bytes classified hold a Ctrl-Z (0x1A).
bool classify_bytes(const unsigned char* bytes, std::size_t words, const unsigned char* head, ByteClasses* out);

// The same with a kernel named (for tests). The kernel must be available.
bool classify_bytes_with(Kernel kernel, const unsigned char* bytes, std::size_t words,
                         const unsigned char* head, ByteClasses* out);

// The kernels themselves, for the table of kernels.h. The SSE2
// and AVX2 ones exist only in builds for x86-64 (ZELKO_X86_KERNELS).
bool classify_bytes_reference(const unsigned char* bytes, std::size_t words, const unsigned char* head,
                              ByteClasses* out);
bool classify_bytes_sse2(const unsigned char* bytes, std::size_t words, const unsigned char* head, ByteClasses* out);
bool classify_bytes_avx2(const unsigned char* bytes, std::size_t words, const unsigned char* head, ByteClasses* out);
