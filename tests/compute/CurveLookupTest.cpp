// Curve lookups on point vectors: the bracketing, equal-abscissa and no-extrapolation rules, by hand.
#include "compute/CurveLookup.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One row of a lookup table. gtest takes name as the suffix of the test name, so it has to be
// unique within a suite and hold only letters, digits and underscores.
struct TLookupCase {
    const char* name;
    TCurve curve;
    double x;
    double expected;
};

// Sorted curve: (0, 100), (10, 200), (20, 100), (20, 400), (30, 500).
const TCurve Sorted = {{0, 100}, {10, 200}, {20, 100}, {20, 400}, {30, 500}};
} // namespace

class SortedCurveLookup : public ::testing::TestWithParam<TLookupCase>
{
};

TEST_P(SortedCurveLookup, FirstBracketingPairGivesTheLine)
{
    const TLookupCase& c = GetParam();
    EXPECT_DOUBLE_EQ(InterpolateSortedCurve(c.curve, c.x), c.expected);
}

// VerticalFirstPair shows that the search does not move on: x = 0 lies in the pair (0, 1), (0, 2),
// whose equal abscissae give 0, although the next pair would give 2. A single point forms no pair,
// so even its own abscissa yields 0. AfterStep starts from the upper end of the step: 400 +
// 100·5/10 = 450.
INSTANTIATE_TEST_SUITE_P(Cases, SortedCurveLookup,
    ::testing::Values(
        TLookupCase{"FirstPoint", Sorted, 0, 100}, TLookupCase{"Between", Sorted, 2.5, 125},  // 100 + 100·2.5/10
        TLookupCase{"Falling", Sorted, 15, 150},                                              // 200 − 100·5/10
        // x = 20 is the upper end of (10, 20): the first bracketing pair wins over the vertical step.
        TLookupCase{"StepTakesFirstPair", Sorted, 20, 100},
        TLookupCase{"AfterStep", Sorted, 25, 450}, TLookupCase{"LastPoint", Sorted, 30, 500},
        TLookupCase{"AboveRange", Sorted, 30.5, 0}, TLookupCase{"BelowRange", Sorted, -1, 0},
        TLookupCase{"SinglePoint", TCurve{{5, 7}}, 5, 0}, TLookupCase{"Empty", TCurve{}, 0, 0},
        TLookupCase{"VerticalFirstPair", TCurve{{0, 1}, {0, 2}, {10, 12}}, 0, 0},
        TLookupCase{"NotANumber", Sorted, NaN, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class NearestBracketLookup : public ::testing::TestWithParam<TLookupCase>
{
};

TEST_P(NearestBracketLookup, NearestMeasuredAbscissaeOnEitherSide)
{
    const TLookupCase& c = GetParam();
    EXPECT_DOUBLE_EQ(InterpolateNearestBracket(c.curve, c.x), c.expected);
}

// µi(T) points stored out of order: (100, 3000), (-40, 1500), (25, 2000), (60, 2400), (25, 2100).
const TCurve Unordered = {{100, 3000}, {-40, 1500}, {25, 2000}, {60, 2400}, {25, 2100}};

// The neighbours are found by value and not by position: 80 lies between 60 and 100, stored fourth
// and first. At 42.5 the lower neighbour is 25 with the ordinate stored first, 2000; the later
// 2100 would give 2250. Outside −40 to 100 the result is 0, the same as for an empty curve or NaN.
INSTANTIATE_TEST_SUITE_P(Cases, NearestBracketLookup,
    ::testing::Values(
        TLookupCase{"Measured", Unordered, 60, 2400},
        TLookupCase{"DuplicateTakesFirst", Unordered, 25, 2000},
        TLookupCase{"Between", Unordered, 80, 2700},                 // 2400 + 600·20/40
        TLookupCase{"BetweenAfterDuplicate", Unordered, 42.5, 2200}, // 2000 + 400·17.5/35
        TLookupCase{"Lowest", Unordered, -40, 1500}, TLookupCase{"Highest", Unordered, 100, 3000},
        TLookupCase{"BelowRange", Unordered, -41, 0}, TLookupCase{"AboveRange", Unordered, 100.5, 0},
        TLookupCase{"Empty", TCurve{}, 25, 0}, TLookupCase{"NotANumber", Unordered, NaN, 0}),
    [](const auto& info) { return std::string(info.param.name); });
