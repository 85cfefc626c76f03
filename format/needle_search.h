// The search of a row's lines for a reading: the first place of a needle
// (CR LF ":" and at least one more byte) in a run of bytes.
#pragma once

#include <cstddef>

// Where the needle first stands in the size bytes at from, or null, with
// the kernel chosen (kernels.h). The bytes read stay below from + size.
const char* find_needle(const char* from, std::size_t size, const char* needle, std::size_t needle_size);

// The kernels: the library's memmem, the reference; and on x86-64, with
// SSE2, sixteen places at a time.
const char* find_needle_bytes(const char* from, std::size_t size, const char* needle, std::size_t needle_size);
const char* find_needle_sse2(const char* from, std::size_t size, const char* needle, std::size_t needle_size);
