// What the processor offers the vector kernels, asked once. The C library
// has found out already at start-up, for its own string functions; asking
// it rather than the processor costs no CPUID, which a virtual machine
// makes slow (a tenth of a millisecond per run, most of a short run's
// work beyond the loader's).
#pragma once

struct CpuFeatures {
    bool avx2 = false;
    bool bit_manipulation = false;  // BMI1, BMI2, POPCNT and LZCNT: the bit instructions of x86-64-v3
};

// Everything false on a processor other than x86-64.
CpuFeatures cpu_features();
