// The vector kernels: one table of implementations, one row for each
// instruction set (the portable reference, and on x86-64 SSE2 and AVX2),
// each row the functions built for it: the byte classes (byte_classes.h),
// the fast path's proof (row_proof.h), the shape of a line (line_shape.h),
// the first byte pair that names no character (sjis_pairs.h), the
// separators of a proven line (line_separators.h) and the search of a
// row's lines for a reading (needle_search.h). The widest row the processor runs is chosen
// once, at the first call that needs one; ZELKO_KERNEL=reference|sse2|avx2
// in the environment, or force_kernel(), chooses another, for tests and
// the benchmark. Another instruction set is one more file of each and one
// more row.
#pragma once

#include <cstddef>

struct ByteClasses;
struct LineSeparators;
struct LineShape;
struct LineSpan;
struct RowProof;

// A row of the table: the instruction set its functions are built for.
enum class Kernel { Reference, Sse2, Avx2 };

struct KernelSet {
    Kernel kernel;
    const char* name;  // as ZELKO_KERNEL names it
    bool (*runs_here)();
    bool (*classify)(const unsigned char* bytes, std::size_t words, const unsigned char* head, ByteClasses* out);
    RowProof (*prove)(const LineSpan& span, int row);
    LineShape (*shape)(const char* line, std::size_t length);
    long (*first_no_character_pair)(const char* bytes, std::size_t count);  // sjis_pairs.h
    LineSeparators (*separators)(const char* line, const char* end);
    const char* (*find_needle)(const char* from, std::size_t size, const char* needle, std::size_t needle_size);
};

// The chosen row; makes the choice if none was made yet.
const KernelSet& chosen_kernel_set();

// The row of kernel, which must be available.
const KernelSet& kernel_set(Kernel kernel);

// Whether this build and this processor can run the kernel. The AVX2 one
// needs the bit instructions of x86-64-v3 too (BMI1, BMI2, POPCNT, LZCNT),
// which the fast path built with it uses; every processor with AVX2 has
// them.
bool kernel_available(Kernel kernel);

// The kernel chosen.
Kernel chosen_kernel();

// Makes every caller use kernel from now on. False (and no change) if it
// is not available.
bool force_kernel(Kernel kernel);

// "reference", "sse2" or "avx2", from the table.
const char* kernel_name(Kernel kernel);
