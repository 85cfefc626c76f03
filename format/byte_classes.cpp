/*
 * Classifies entry file bytes through the kernel the table supplies, chosen or named, and holds
 * the byte-at-a-time kernel that the others must match.
 */
#include "byte_classes.h"


bool classify_bytes_reference(const unsigned char* bytes, std::size_t words, const unsigned char* head,
                              ByteClasses* out)
{
    bool end_mark = false;
    for (std::size_t word = 0; word < words; ++word) {
        const unsigned char* from = bytes + word * CLASS_WORD_BYTES;
        out[word] = classify_word_reference(from, head);
        // Looks at the word's own 64 bytes only: a Ctrl-Z among the neighbours read past either
        // end does not count.
        for (unsigned i = 0; i < CLASS_WORD_BYTES; ++i)
            end_mark |= from[i] == 0x1A;
    }
    return end_mark;
}

bool classify_bytes(const unsigned char* bytes, std::size_t words, const unsigned char* head, ByteClasses* out)
{
    return chosen_kernel_set().classify(bytes, words, head, out);
}

bool classify_bytes_with(Kernel kernel, const unsigned char* bytes, std::size_t words,
                         const unsigned char* head, ByteClasses* out)
{
    return kernel_set(kernel).classify(bytes, words, head, out);
}
