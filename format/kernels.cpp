#include "kernels.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "byte_classes.h"
#include "cpu_features.h"
#include "line_separators.h"
#include "line_shape.h"
#include "needle_search.h"
#include "row_proof.h"
#include "sjis_pairs.h"

namespace {

bool always()
{
    return true;
}

[[maybe_unused]] bool never()
{
    return false;
}

[[maybe_unused]] bool with_avx2()
{
    CpuFeatures features = cpu_features();
    return features.avx2 && features.bit_manipulation;
}

// The builds for x86-64 exist only where this build has them
// (ZELKO_X86_KERNELS); elsewhere their rows are there, for their names,
// and never run.
#if defined(ZELKO_X86_KERNELS)
#define X86_BUILT(function) function
#define X86_RUNS(test) test
#else
#define X86_BUILT(function) nullptr
#define X86_RUNS(test) never
#endif

// In the order of Kernel. The AVX2 row shapes lines and finds separators
// with SSE2: a line is too short for wider words to pay. The SSE2
// row finds the pairs with no character a byte at a time.
constexpr KernelSet KERNELS[] = {
    {Kernel::Reference, "reference", always, classify_bytes_reference, prove_row_lines_reference, shape_of_bytes,
     first_no_character_pair_reference, separators_of_bytes, find_needle_bytes},
    {Kernel::Sse2, "sse2", X86_RUNS(always), X86_BUILT(classify_bytes_sse2), X86_BUILT(prove_row_lines_sse2),
     X86_BUILT(shape_of_sse2), first_no_character_pair_reference, X86_BUILT(separators_of_sse2),
     X86_BUILT(find_needle_sse2)},
    {Kernel::Avx2, "avx2", X86_RUNS(with_avx2), X86_BUILT(classify_bytes_avx2), X86_BUILT(prove_row_lines_avx2),
     X86_BUILT(shape_of_sse2), X86_BUILT(first_no_character_pair_avx2), X86_BUILT(separators_of_sse2),
     X86_BUILT(find_needle_avx2)},
};
constexpr int KERNEL_ROWS = sizeof KERNELS / sizeof KERNELS[0];

constexpr bool rows_in_order()
{
    for (int at = 0; at < KERNEL_ROWS; ++at)
        if (static_cast<int>(KERNELS[at].kernel) != at)
            return false;
    return true;
}
static_assert(rows_in_order());

// Set by the first call that needs it. Atomic, not a function-local static
// (which would need a guard): threads of a program that uses the library
// may make the choice at once, and each makes the same; a relaxed load is
// a plain load.
std::atomic<const KernelSet*> chosen{nullptr};

const KernelSet* row_of(Kernel kernel)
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

const KernelSet& chosen_kernel_set()
{
    const KernelSet* row = chosen.load(std::memory_order_relaxed);
    if (!row) {
        row = choose();
        chosen.store(row, std::memory_order_relaxed);
    }
    return *row;
}

const KernelSet& kernel_set(Kernel kernel)
{
    const KernelSet* row = row_of(kernel);
    return row ? *row : KERNELS[0];
}

bool kernel_available(Kernel kernel)
{
    return row_of(kernel) != nullptr;
}

Kernel chosen_kernel()
{
    return chosen_kernel_set().kernel;
}

bool force_kernel(Kernel kernel)
{
    const KernelSet* row = row_of(kernel);
    if (row)
        chosen.store(row, std::memory_order_relaxed);
    return row != nullptr;
}

const char* kernel_name(Kernel kernel)
{
    int at = static_cast<int>(kernel);
    return at >= 0 && at < KERNEL_ROWS ? KERNELS[at].name : "?";
}
