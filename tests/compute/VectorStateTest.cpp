#include "compute/VectorState.h"
#include <gtest/gtest.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
namespace {

// Leaves the upper halves of YMM1 non-zero, as wide vector code that skips vzeroupper does (plain assembly: a
// function compiled for AVX would get a vzeroupper from the compiler on return).
void LeaveUpperHalvesInUse()
{
    __asm__ volatile("vpcmpeqd %%ymm1, %%ymm1, %%ymm1" ::: "xmm1");
}

TEST(VectorState, ClearingMarksTheUpperHalvesFree)
{
    if (!__builtin_cpu_supports("avx"))
        GTEST_SKIP() << "processor without AVX";
    LeaveUpperHalvesInUse();
    if (!UpperVectorStateInUse())
        GTEST_SKIP() << "processor does not report the registers' state (XGETBV with ECX = 1)";
    ClearUpperVectorState();
    EXPECT_FALSE(UpperVectorStateInUse());
}

} // namespace
#endif
