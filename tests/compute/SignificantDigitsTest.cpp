// Decimals that show a value with a given number of significant digits: the digits a measured or read value
// carries, never fewer than its whole-number digits.
#include "compute/NumberText.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(SignificantDecimals, DigitsTheDataCarry)
{
    struct TCase {
        double value;
        int significant;
        int decimals;
    };
    const TCase table[] = {
        {3410.37, 4, 0},    // µi read at 100 °C: "3410", not "3,410.00"
        {0.335294, 4, 4},   // the DC-bias reader: 0.3353 mH
        {12.5, 3, 1},       // 12.5
        {0.00123, 3, 5},    // 0.00123
        {12345.6, 4, 0},    // whole-number digits are never cut
        {99.96, 3, 0},      // rounds up to 100: no decimal left
        {0.099996, 4, 4},   // rounds up to 0.1000
        {1.0, 4, 3},        // 1.000
        {-0.335294, 4, 4},  // the sign does not count
        {1e-7, 2, 8},       // 0.00000010
        {0.0, 4, 0},
        {std::numeric_limits<double>::infinity(), 4, 0},
        {std::nan(""), 4, 0},
        {5.0, 0, 0},        // no digits asked for
    };
    for (const TCase& c : table)
        EXPECT_EQ(SignificantDecimals(c.value, c.significant), c.decimals) << c.value << " at " << c.significant;
}

} // namespace
