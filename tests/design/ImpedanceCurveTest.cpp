// Impedance of a ring-core winding from complex permeability, against hand calculations:
// |Z| = 2π·f·µ0·√(µ′² + µ″²)·N²·Ae/le with f in kHz, Ae in mm², le in mm (10³·10⁻⁶/10⁻³ = 1: Ω).
#include "design/ImpedanceCurve.h"
#include <cmath>
#include <gtest/gtest.h>

namespace ImpedanceCurveTests {

// Ring core 10/6/4: Ae = 7.8 mm², le = 24.1 mm.
const TImpedanceWinding Ring{1, 7.8, 24.1};
const std::vector<TComplexPermeabilityRow> Rows = {
    {1, 2500, 10}, {10, 2500, 100}, {100, 2000, 1000}, {1000, 300, 900}};
// 2π·10³·4π·10⁻⁷·|µ|·7.8/24.1·f: at 1 kHz |µ| = 2500.02 → 6.388675e-3 Ω; 10 kHz 2502.00 → 0.06393732;
// 100 kHz 2236.07 → 0.5714159; 1000 kHz 948.68 → 2.424312
const double HandZ[] = {0.0063886747045102206, 0.06393732451876775, 0.5714158657080891, 2.424312201118628};

TEST(ImpedanceAtRow, MatchesTheHandCalculation)
{
    for (std::size_t i = 0; i < Rows.size(); ++i)
        EXPECT_NEAR(ImpedanceAtRow(Rows[i], Rows[i].f, Ring), HandZ[i], HandZ[i] * 1e-12) << Rows[i].f;
    // N² scaling: 10 turns give 100 times the impedance, 3 turns 9 times.
    for (double turns : {3.0, 10.0, 250.0}) {
        const TImpedanceWinding wound{turns, 7.8, 24.1};
        EXPECT_NEAR(ImpedanceAtRow(Rows[2], 100, wound), HandZ[2] * turns * turns, HandZ[2] * turns * turns * 1e-12);
    }
    // A negative loss part counts by its magnitude.
    EXPECT_NEAR(ImpedanceAtRow({100, 2000, -1000}, 100, Ring), HandZ[2], 1e-15);
}

TEST(ImpedanceCurve, PlotsPositiveValuesAndTracksTheExtremesOfAllRows)
{
    const TImpedanceCurve curve = ImpedanceCurve(Rows, Ring);
    ASSERT_EQ(curve.points.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(curve.points[i].f, Rows[i].f);
        EXPECT_NEAR(curve.points[i].z, HandZ[i], HandZ[i] * 1e-12);
    }
    EXPECT_NEAR(curve.zMax, HandZ[3], HandZ[3] * 1e-12);
    EXPECT_NEAR(curve.zMin, HandZ[0], HandZ[0] * 1e-12);
    // A row with µ′ = µ″ = 0 gives |Z| = 0: not drawn, but it is the smallest value.
    const TImpedanceCurve withZero = ImpedanceCurve({{1, 1000, 1}, {10, 0, 0}, {100, 900, 300}}, Ring);
    EXPECT_EQ(withZero.points.size(), 2u);
    EXPECT_EQ(withZero.zMin, 0);
    // No rows: nothing drawn, extremes stay open.
    const TImpedanceCurve empty = ImpedanceCurve({}, Ring);
    EXPECT_TRUE(empty.points.empty());
    EXPECT_EQ(empty.zMax, -INFINITY);
    EXPECT_EQ(empty.zMin, INFINITY);
}

struct TReadoutCase {
    const char* name;
    double fz;
    bool found;
    double z;
};
void PrintTo(const TReadoutCase& c, std::ostream* os) { *os << c.name; }

class ImpedanceReadout : public ::testing::TestWithParam<TReadoutCase>
{
};

TEST_P(ImpedanceReadout, InterpolatesLinearlyBetweenMeasuredPoints)
{
    const TReadoutCase& c = GetParam();
    double z = -7;
    EXPECT_EQ(ImpedanceAt(Rows, Ring, c.fz, z), c.found);
    if (c.found)
        EXPECT_NEAR(z, c.z, c.z * 1e-12);
    else
        EXPECT_EQ(z, -7);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImpedanceReadout,
    ::testing::Values(TReadoutCase{"FirstRow", 1, true, HandZ[0]}, TReadoutCase{"MeasuredRow", 10, true, HandZ[1]},
                      TReadoutCase{"LastRow", 1000, true, HandZ[3]},
                      // halfway between 10 and 100 kHz: (0.06393732 + 0.5714159)/2 = 0.3176766
                      TReadoutCase{"Between", 55, true, 0.31767659511342844},
                      // a quarter of the way from 100 to 1000 kHz: 0.5714159 + (2.424312 − 0.5714159)/4 = 1.034640
                      TReadoutCase{"Quarter", 325, true, 0.5714158657080891 + (2.424312201118628 - 0.5714158657080891) / 4},
                      TReadoutCase{"BelowRange", 0.5, false, 0}, TReadoutCase{"AboveRange", 1000.1, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImpedanceReadoutEdges, SingleRowAndEqualFrequencies)
{
    double z = -7;
    // One measured point has no neighbour to interpolate with, not even at its own frequency.
    EXPECT_FALSE(ImpedanceAt({{10, 2500, 100}}, Ring, 10, z));
    EXPECT_FALSE(ImpedanceAt({}, Ring, 10, z));
    EXPECT_EQ(z, -7);
    // Two rows at the same frequency bracket it with zero width: the interpolation gives 0.
    EXPECT_TRUE(ImpedanceAt({{5, 1800, 5}, {5, 1800, 6}, {10, 1700, 50}}, Ring, 5, z));
    EXPECT_EQ(z, 0);
    // The first enclosing pair wins: 5 lies in [1, 5] before the repeated 5.
    EXPECT_TRUE(ImpedanceAt({{1, 1800, 1}, {5, 1800, 5}, {5, 1800, 6}}, Ring, 5, z));
    EXPECT_NEAR(z, ImpedanceAtRow({5, 1800, 5}, 5, Ring), 1e-15);
}

} // namespace ImpedanceCurveTests
