#include "kernels.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "byte_classes.h"
#include "cpu_features.h"
#include "line_shape.h"
#include "row_proof.h"
#include "sjis_pairs.h"

namespace {

bool always()
{
    return true;
}

[[maybe_unused]] bool with_avx2()
{
    CpuFeatures features = cpu_features();
    return features.avx2 && features.bit_manipulation;
}

// In the order of ByteClassKernel; the builds for x86-64 only where this
// build has them (ZELKO_X86_KERNELS). The AVX2 row shapes lines with SSE2:
// a line is too short for wider words to pay.
const KernelSet KERNELS[] = {
    {ByteClassKernel::Reference, "reference", always, classify_bytes_reference, prove_row_lines_reference,
     shape_of_bytes, first_no_character_pair_reference},
#if defined(ZELKO_X86_KERNELS)
    {ByteClassKernel::Sse2, "sse2", always, classify_bytes_sse2, prove_row_lines_sse2, shape_of_sse2,
     first_no_character_pair_reference},
    {ByteClassKernel::Avx2, "avx2", with_avx2, classify_bytes_avx2, prove_row_lines_avx2, shape_of_sse2,
     first_no_character_pair_avx2},
#endif
};
constexpr int KERNEL_ROWS = sizeof KERNELS / sizeof KERNELS[0];

// Set by the first call that needs it. Atomic, not a function-local static
// (which would need a guard): threads of a program that uses the library
// may make the choice at once, and each makes the same; a relaxed load is
// a plain load.
std::atomic<const KernelSet*> chosen{nullptr};

const KernelSet* row_of(ByteClassKernel kernel)
{
    int at = static_cast<int>(kernel);
    return at < KERNEL_ROWS && KERNELS[at].runs_here() ? &KERNELS[at] : nullptr;
}

// The widest row that runs here, or the one named in the environment.
const KernelSet* choose()
{
    const KernelSet* choice = &KERNELS[0];
    for (const KernelSet& row : KERNELS)
        if (row.runs_here())
            choice = &row;  // the rows go from narrow to wide
    // The test hook: a kernel named in the environment, if it can run here.
    if (const char* wanted = std::getenv("ZELKO_KERNEL"))
        for (const KernelSet& row : KERNELS)
            if (std::strcmp(wanted, row.name) == 0 && row.runs_here())
                choice = &row;
    return choice;
}

}  // namespace

static_assert(static_cast<int>(ByteClassKernel::Reference) == 0 && static_cast<int>(ByteClassKernel::Sse2) == 1 &&
              static_cast<int>(ByteClassKernel::Avx2) == 2);

const KernelSet& chosen_kernel_set()
{
    const KernelSet* row = chosen.load(std::memory_order_relaxed);
    if (!row) {
        row = choose();
        chosen.store(row, std::memory_order_relaxed);
    }
    return *row;
}

const KernelSet& kernel_set(ByteClassKernel kernel)
{
    const KernelSet* row = row_of(kernel);
    return row ? *row : KERNELS[0];
}

bool byte_class_kernel_available(ByteClassKernel kernel)
{
    return row_of(kernel) != nullptr;
}

ByteClassKernel byte_class_kernel()
{
    return chosen_kernel_set().kernel;
}

bool force_byte_class_kernel(ByteClassKernel kernel)
{
    const KernelSet* row = row_of(kernel);
    if (row)
        chosen.store(row, std::memory_order_relaxed);
    return row != nullptr;
}

const char* byte_class_kernel_name(ByteClassKernel kernel)
{
    switch (kernel) {
    case ByteClassKernel::Reference:
        return "reference";
    case ByteClassKernel::Sse2:
        return "sse2";
    case ByteClassKernel::Avx2:
        return "avx2";
    }
    return "?";
}
