/*
 * Classifies bytes a word at a time through a kernel picked at run time. chosen_kernel and chosen
 * are one shared choice and are set together; the first classify_bytes or byte_class_kernel call
 * makes it through choose, unless force_byte_class_kernel has set it before. classify_bytes_with
 * goes round that choice.
 */
#include "byte_classes.h"

#include <cstdlib>
#include <cstring>

#include "cpu_features.h"

bool classify_bytes_reference(const unsigned char* bytes, std::size_t words, const unsigned char* head,
                              ByteClasses* out)
{
    bool end_mark = false;
    for (std::size_t word = 0; word < words; ++word) {
        const unsigned char* from = bytes + word * CLASS_WORD_BYTES;
        out[word] = classify_word_reference(from, head);
        // One mark anywhere makes the result true, but the words after it are classified all the
        // same.
        for (unsigned i = 0; i < CLASS_WORD_BYTES; ++i)
            end_mark |= from[i] == 0x1A;
    }
    return end_mark;
}

namespace {

using Classify = bool (*)(const unsigned char*, std::size_t, const unsigned char*, ByteClasses*);

// Set once, by the first call that needs it. A plain pointer: the programs
// run on one thread, and a function-local static would need a guard.
ByteClassKernel chosen_kernel = ByteClassKernel::Reference;
// Null until a choice is made; chosen_kernel cannot show that, since Reference is also a real
// choice.
Classify chosen = nullptr;

// Null for a kernel this build lacks; whether the processor can run it is not asked here.
Classify kernel_function(ByteClassKernel kernel)
{
    switch (kernel) {
    case ByteClassKernel::Reference:
        return classify_bytes_reference;
#if defined(ZELKO_X86_KERNELS)
    case ByteClassKernel::Sse2:
        return classify_bytes_sse2;
    case ByteClassKernel::Avx2:
        return classify_bytes_avx2;
#else
    case ByteClassKernel::Sse2:
    case ByteClassKernel::Avx2:
        break;
#endif
    }
    return nullptr;
}

// Takes the widest kernel that can run, then lets the environment override it: on an AVX2 machine
// ZELKO_KERNEL=sse2 gives Sse2, while an unknown name leaves the widest in place.
void choose()
{
    ByteClassKernel kernel = ByteClassKernel::Reference;
    if (byte_class_kernel_available(ByteClassKernel::Avx2))
        kernel = ByteClassKernel::Avx2;
    else if (byte_class_kernel_available(ByteClassKernel::Sse2))
        kernel = ByteClassKernel::Sse2;
    // The test hook: a kernel named in the environment, if it can run here.
    if (const char* wanted = std::getenv("ZELKO_KERNEL")) {
        const ByteClassKernel all[] = {ByteClassKernel::Reference, ByteClassKernel::Sse2, ByteClassKernel::Avx2};
        for (ByteClassKernel k : all)
            if (std::strcmp(wanted, byte_class_kernel_name(k)) == 0 && byte_class_kernel_available(k))
                kernel = k;
    }
    chosen_kernel = kernel;
    chosen = kernel_function(kernel);
}

}  // namespace

bool byte_class_kernel_available(ByteClassKernel kernel)
{
    switch (kernel) {
    case ByteClassKernel::Reference:
        return true;
#if defined(ZELKO_X86_KERNELS)
    case ByteClassKernel::Sse2:
        return true;  // part of every x86-64
    case ByteClassKernel::Avx2:
    {
        CpuFeatures features = cpu_features();
        return features.avx2 && features.bit_manipulation;
    }
#else
    case ByteClassKernel::Sse2:
    case ByteClassKernel::Avx2:
        break;
#endif
    }
    return false;
}

ByteClassKernel byte_class_kernel()
{
    if (!chosen)
        choose();
    return chosen_kernel;
}

// The check comes before either variable is written, so a refusal leaves the old choice whole.
// After a success before the first use, choose never runs and ZELKO_KERNEL is not read.
bool force_byte_class_kernel(ByteClassKernel kernel)
{
    if (!byte_class_kernel_available(kernel))
        return false;
    chosen_kernel = kernel;
    chosen = kernel_function(kernel);
    return true;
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

// The SSE2 classes load from three bytes before a word to two after it, so those bytes must be
// readable around the whole run of words.
bool classify_bytes(const unsigned char* bytes, std::size_t words, const unsigned char* head, ByteClasses* out)
{
    if (!chosen)
        choose();
    return chosen(bytes, words, head, out);
}

// kernel must be available here; the shared choice is neither read nor changed.
bool classify_bytes_with(ByteClassKernel kernel, const unsigned char* bytes, std::size_t words,
                         const unsigned char* head, ByteClasses* out)
{
    return kernel_function(kernel)(bytes, words, head, out);
}
