// The bytes of an entry file that the rules look at, found for a whole read
// block at once in one pass: one bit for each byte of the block and class.
//
// There are three classes, because moving a mask out of a vector register
// is what such a pass spends its time on:
// - the framing bytes: CR, LF, ':', TAB, NUL, Ctrl-Z (every byte 0x00 to
//   0x1A, and ':'), and ';'. A line of the usual form ":head;/word/.../"
//   CR LF holds four of them: its ':', its ';' and its CR LF;
// - the delimiters '/' and ';' (so a ';' is framing and a delimiter, a '/'
//   a delimiter only);
// - the line starts of a row: a ':' after a CR LF and before the row's
//   kana (the "line head", two bytes).
// Ctrl-Z, which ends the input, is reported on its own.
//
// Kernels: a portable byte-at-a-time loop (the reference), and on x86-64 an
// SSE2 and an AVX2 loop, each in a source file of its own compiled with its
// own flags. The widest one the processor has is chosen once, at the first
// call; ZELKO_KERNEL=reference|sse2|avx2 in the environment, or
// force_byte_class_kernel(), chooses another (for tests and the benchmark).
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t CLASS_WORD_BYTES = 64;

// The classes of 64 consecutive bytes: bit i stands for byte i.
struct ByteClasses {
    std::uint64_t framing;    // a byte 0x00 to 0x1A (CR, LF, TAB, NUL, Ctrl-Z, ...), ':' or ';'
    std::uint64_t delimiter;  // '/' or ';'
    std::uint64_t line_start;  // a ':' after a CR LF and before the line head
};

// True for the bytes of the framing class.
constexpr bool is_framing_byte(unsigned char b)
{
    return b <= 0x1A || b == ':' || b == ';';
}

enum class ByteClassKernel { Reference, Sse2, Avx2 };

// Classifies words * 64 bytes from bytes (which need not be aligned) into
// out[0 .. words - 1], with head the two bytes of the line head. The two
// bytes before bytes and the two after the last are read as the neighbours
// of a line start.
// Returns true if the bytes classified hold a Ctrl-Z (0x1A).
bool classify_bytes(const unsigned char* bytes, std::size_t words, const unsigned char* head, ByteClasses* out);

// The same with a kernel named (for tests). The kernel must be available.
bool classify_bytes_with(ByteClassKernel kernel, const unsigned char* bytes, std::size_t words,
                         const unsigned char* head, ByteClasses* out);

// Whether this build and this processor can run the kernel.
bool byte_class_kernel_available(ByteClassKernel kernel);

// The kernel classify_bytes uses; makes the choice if none was made yet.
ByteClassKernel byte_class_kernel();

// Makes classify_bytes use kernel from now on. False (and no change) if it
// is not available.
bool force_byte_class_kernel(ByteClassKernel kernel);

// "reference", "sse2" or "avx2".
const char* byte_class_kernel_name(ByteClassKernel kernel);

// The kernels themselves, for the dispatch in byte_classes.cpp. The SSE2
// and AVX2 ones exist only in builds for x86-64 (ZELKO_X86_KERNELS).
bool classify_bytes_reference(const unsigned char* bytes, std::size_t words, const unsigned char* head,
                              ByteClasses* out);
bool classify_bytes_sse2(const unsigned char* bytes, std::size_t words, const unsigned char* head, ByteClasses* out);
bool classify_bytes_avx2(const unsigned char* bytes, std::size_t words, const unsigned char* head, ByteClasses* out);
