// The vector kernels: one table of implementations, one row for each
// instruction set (the portable reference, and on x86-64 SSE2 and AVX2),
// each row the functions built for it: the byte classes (byte_classes.h),
// the fast path's proof (row_proof.h) and the shape of a line
// (line_shape.h). The widest row the processor runs is chosen once, at the
// first call that needs one; ZELKO_KERNEL=reference|sse2|avx2 in the
// environment, or force_byte_class_kernel(), chooses another, for tests and
// the benchmark. Another instruction set is one more file of each and one
// more row.
#pragma once

#include <cstddef>

struct ByteClasses;
struct LineShape;
struct LineSpan;
struct RowProof;

enum class ByteClassKernel { Reference, Sse2, Avx2 };

struct KernelSet {
    ByteClassKernel kernel;
    const char* name;  // as ZELKO_KERNEL names it
    bool (*runs_here)();
    bool (*classify)(const unsigned char* bytes, std::size_t words, const unsigned char* head, ByteClasses* out);
    RowProof (*prove)(const LineSpan& span, int row);
    LineShape (*shape)(const char* line, std::size_t length);
    long (*first_no_character_pair)(const char* bytes, std::size_t count);  // sjis_pairs.h
};

// The chosen row; makes the choice if none was made yet.
const KernelSet& chosen_kernel_set();

// The row of kernel, which must be available.
const KernelSet& kernel_set(ByteClassKernel kernel);

// Whether this build and this processor can run the kernel. The AVX2 one
// needs the bit instructions of x86-64-v3 too (BMI1, BMI2, POPCNT, LZCNT),
// which the fast path built with it uses; every processor with AVX2 has
// them.
bool byte_class_kernel_available(ByteClassKernel kernel);

// The kernel chosen.
ByteClassKernel byte_class_kernel();

// Makes every caller use kernel from now on. False (and no change) if it
// is not available.
bool force_byte_class_kernel(ByteClassKernel kernel);

// "reference", "sse2" or "avx2".
const char* byte_class_kernel_name(ByteClassKernel kernel);
