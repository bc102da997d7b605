#include "compute/VectorState.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>

namespace {

__attribute__((target("avx"))) void ZeroUpper()
{
    _mm256_zeroupper();
}

bool HasAvx()
{
    static const bool avx = __builtin_cpu_supports("avx");
    return avx;
}

// XGETBV with ECX = 1 reports which state components are in use (bit 2: the upper halves of the YMM
// registers); CPUID leaf 0Dh, sub-leaf 1, EAX bit 2 says whether the processor offers it.
bool HasXinuse()
{
    static const bool xinuse = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        return HasAvx() && __get_cpuid_count(0x0d, 1, &a, &b, &c, &d) && (a & 4u) != 0;
    }();
    return xinuse;
}

} // namespace

void ClearUpperVectorState()
{
    if (HasAvx())
        ZeroUpper();
}

bool UpperVectorStateInUse()
{
    if (!HasXinuse())
        return false;
    unsigned eax = 0, edx = 0;
    __asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(1u));
    return (eax & 4u) != 0;
}

#else

void ClearUpperVectorState() {}

bool UpperVectorStateInUse()
{
    return false;
}

#endif
