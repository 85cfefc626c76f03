#include "cpu_features.h"

// (The C library's header is C that g++ takes and clang++ does not.)
#if defined(__x86_64__) && !defined(__clang__) && __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>

CpuFeatures cpu_features()
{
    CpuFeatures features;
    features.avx2 = CPU_FEATURE_ACTIVE(AVX2);
    features.bit_manipulation =
        CPU_FEATURE_ACTIVE(BMI1) && CPU_FEATURE_ACTIVE(BMI2) && CPU_FEATURE_ACTIVE(POPCNT) && CPU_FEATURE_ACTIVE(LZCNT);
    return features;
}

#elif defined(__x86_64__)

CpuFeatures cpu_features()
{
    // Without the C library's answer, the compiler's: it asks the processor.
    __builtin_cpu_init();
    CpuFeatures features;
    features.avx2 = __builtin_cpu_supports("avx2");
#if defined(__clang__)
    // clang's list has no name for LZCNT; every processor with AVX2, BMI2
    // and FMA has it.
    features.bit_manipulation = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
                                __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("fma");
#else
    features.bit_manipulation = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
                                __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("abm");
#endif
    return features;
}

#else

CpuFeatures cpu_features()
{
    return {};
}

#endif
