#include "compute/ComputingUnit.h"
#include <gtest/gtest.h>
#include <set>
#include <optional>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

// The DC-bias operating point on the Langevin model. The reference below restates the energy balance in
// extended precision with its own Langevin functions (through tanh and sinh) and finds the root by bisection;
// the scan under test must land on the grid point next to that root.

namespace {

struct TBiasInputs {
    const char* label;
    double bs;     // saturation flux density [mT]
    double mua0;   // amplitude permeability at zero flux density
    double l;      // inductance [mH]
    double mui;    // initial permeability
    double ve;     // effective volume [mm³]
    double idc;    // DC current [A]
    double dmurev; // admissible drop of the reversible permeability [%]
};

constexpr long double Mu0 = 1.2566370614359173e-06L;

long double RefL(long double x)
{
    return 1.0L / std::tanh(x) - 1.0L / x;
}

long double RefSlope(long double x)
{
    const long double s = std::sinh(x);
    return 3.0L * (1.0L / (x * x) - 1.0L / (s * s));
}

// Flux-density side A(r) and the factor of Idc² on the inductance side, so that v(r) = A − K·Idc².
struct TBalance {
    long double a;
    long double k;
};

TBalance RefBalance(const TBiasInputs& in, long double r)
{
    const long double h = in.dmurev / 100.0L;
    const long double d = RefSlope(r);
    const long double t = (1 - h - d) / (h * in.mui * d);
    const long double b = (in.bs / 1000.0L) * RefL(r) / Mu0 * (1 / static_cast<long double>(in.mua0) + t);
    const long double k = (in.l / 1000.0L) * (1 - h) / (Mu0 * in.ve * 1e-9L) * (1 / (in.mui * d) + t);
    return {b * b, k};
}

long double RefResidue(const TBiasInputs& in, long double r)
{
    const TBalance bal = RefBalance(in, r);
    return bal.a - bal.k * in.idc * in.idc;
}

// Root of v in [0.1, 10] by bisection; the inputs are chosen so that v changes sign once.
long double RefRoot(const TBiasInputs& in)
{
    long double lo = 0.1L;
    long double hi = 10.0L;
    const bool loNegative = RefResidue(in, lo) < 0;
    for (int i = 0; i < 200; ++i) {
        const long double mid = (lo + hi) / 2;
        if ((RefResidue(in, mid) < 0) == loNegative)
            lo = mid;
        else
            hi = mid;
    }
    return (lo + hi) / 2;
}

bool OnScanGrid(double r)
{
    const double steps = (r - 0.1) / 0.001;
    return std::fabs(steps - std::round(steps)) < 1e-6;
}

// Ferrite cores of different sizes and materials under DC bias.
const TBiasInputs RealisticCases[] = {
    {"e25_1mH_1A", 390.0, 3000.0, 1.0, 2000.0, 3020.0, 1.0, 20.0},
    {"e25_1mH_3A", 390.0, 3000.0, 1.0, 2000.0, 3020.0, 3.0, 20.0},
    {"e42_10mH_half_amp", 320.0, 2500.0, 10.0, 2300.0, 22700.0, 0.5, 10.0},
    {"pot_core_100uH_2A", 500.0, 4000.0, 0.1, 2000.0, 1000.0, 2.0, 30.0},
    {"e55_5mH_4A_hot", 380.0, 2800.0, 5.0, 2200.0, 43900.0, 4.0, 25.0},
};

class BiasReferenceTest : public ::testing::TestWithParam<TBiasInputs> {};

TEST_P(BiasReferenceTest, LandsNextToTheBisectedRoot)
{
    const TBiasInputs& in = GetParam();
    ASSERT_LT(RefResidue(in, 0.1L), 0.0L) << "the table must bracket a root";
    ASSERT_GT(RefResidue(in, 10.0L), 0.0L) << "the table must bracket a root";
    const double root = static_cast<double>(RefRoot(in));
    const std::optional<double> r = SolveBiasOperatingPoint(in.bs, in.mua0, in.l, in.mui, in.ve, in.idc, in.dmurev);
    ASSERT_TRUE(r.has_value());
    EXPECT_NEAR(*r, root, 0.001 + 1e-9) << "bisected root " << root;
    EXPECT_TRUE(OnScanGrid(*r)) << *r;
}

INSTANTIATE_TEST_SUITE_P(Cores, BiasReferenceTest, ::testing::ValuesIn(RealisticCases),
                         [](const auto& info) { return std::string(info.param.label); });

// At 3 A on the E25-like core the residue at r = 0.1, where both sides of the balance are small, is smaller
// than at either grid point beside the steep root near r = 7.29; the operating point is still the root.
TEST(BiasRootPreferred, SmallResidueAtScanStartDoesNotHideTheRoot)
{
    const TBiasInputs& in = RealisticCases[1];
    const long double root = RefRoot(in);
    const long double below = 0.1L + std::floor((root - 0.1L) / 0.001L) * 0.001L;
    const long double nearRoot = std::min(std::fabs(RefResidue(in, below)), std::fabs(RefResidue(in, below + 0.001L)));
    ASSERT_LT(std::fabs(RefResidue(in, 0.1L)), nearRoot) << "premise of the case";
    const std::optional<double> r = SolveBiasOperatingPoint(in.bs, in.mua0, in.l, in.mui, in.ve, in.idc, in.dmurev);
    ASSERT_TRUE(r.has_value());
    EXPECT_NEAR(*r, static_cast<double>(root), 0.001 + 1e-9);
}

// Without a root in the range there is no operating point: a current far too large for the core leaves the
// inductance side above the flux side everywhere, and the scan's boundary must not pass for a design.
TEST(BiasRootPreferred, NoRootIsReportedAsNone)
{
    for (double idc : {50.0, 500.0}) {
        TBiasInputs in = RealisticCases[0];
        in.idc = idc;
        for (int k = 0; k <= 9900; k += 10)
            ASSERT_LT(RefResidue(in, 0.1L + k * 0.001L), 0.0L) << "premise: no root, Idc " << idc;
        EXPECT_FALSE(SolveBiasOperatingPoint(in.bs, in.mua0, in.l, in.mui, in.ve, in.idc, in.dmurev).has_value())
            << "Idc " << idc;
    }
}

// Inverse construction: pick the operating point r0, then the DC current that balances the energy there.
TEST(BiasConstructedCurrent, FindsTheChosenOperatingPoint)
{
    for (const TBiasInputs& base : RealisticCases) {
        for (double r0 : {0.35, 1.0, 2.5, 6.125, 9.5}) {
            const TBalance bal = RefBalance(base, r0);
            ASSERT_GT(bal.k, 0.0L) << base.label << " r0 " << r0;
            TBiasInputs in = base;
            in.idc = static_cast<double>(std::sqrt(bal.a / bal.k));
            const std::optional<double> r =
                SolveBiasOperatingPoint(in.bs, in.mua0, in.l, in.mui, in.ve, in.idc, in.dmurev);
            ASSERT_TRUE(r.has_value()) << base.label << " r0 " << r0;
            EXPECT_NEAR(*r, r0, 0.001 + 1e-9) << base.label << " Idc " << in.idc;
        }
    }
}

TEST(BiasPhysics, MoreCurrentDrivesFurtherIntoSaturation)
{
    const TBiasInputs& in = RealisticCases[0];
    double previous = 0.0;
    for (double idc : {0.2, 0.5, 1.0, 1.5, 2.0, 3.0, 4.0}) {
        const std::optional<double> r = SolveBiasOperatingPoint(in.bs, in.mua0, in.l, in.mui, in.ve, idc, in.dmurev);
        ASSERT_TRUE(r.has_value()) << "Idc " << idc;
        EXPECT_GE(*r, previous) << "Idc " << idc;
        previous = *r;
    }
    EXPECT_GT(previous, 0.5);
}

// Whatever the inputs, a result is one of the scanned points of [0.1, 10]; inputs without a root give none.
TEST(BiasRange, AlwaysAScanPointInsideTheRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const TBiasInputs cases[] = {
        {"no_current", 390.0, 3000.0, 1.0, 2000.0, 3020.0, 0.0, 20.0},
        {"huge_current", 390.0, 3000.0, 1.0, 2000.0, 3020.0, 1e6, 20.0},
        {"tiny_current", 390.0, 3000.0, 1.0, 2000.0, 3020.0, 1e-9, 20.0},
        {"no_saturation", 0.0, 3000.0, 1.0, 2000.0, 3020.0, 1.0, 20.0},
        {"no_drop_allowed", 390.0, 3000.0, 1.0, 2000.0, 3020.0, 1.0, 0.0},
        {"full_drop", 390.0, 3000.0, 1.0, 2000.0, 3020.0, 1.0, 100.0},
        {"zero_mua0", 390.0, 0.0, 1.0, 2000.0, 3020.0, 1.0, 20.0},
        {"zero_volume", 390.0, 3000.0, 1.0, 2000.0, 0.0, 1.0, 20.0},
        {"zero_mui", 390.0, 3000.0, 1.0, 0.0, 3020.0, 1.0, 20.0},
        {"negative_current", 390.0, 3000.0, 1.0, 2000.0, 3020.0, -1.0, 20.0},
        {"negative_drop", 390.0, 3000.0, 1.0, 2000.0, 3020.0, 1.0, -20.0},
        {"nan_inductance", 390.0, 3000.0, nan, 2000.0, 3020.0, 1.0, 20.0},
        {"infinite_current", 390.0, 3000.0, 1.0, 2000.0, 3020.0, inf, 20.0},
    };
    for (const TBiasInputs& in : cases) {
        const std::optional<double> r = SolveBiasOperatingPoint(in.bs, in.mua0, in.l, in.mui, in.ve, in.idc, in.dmurev);
        if (!r)
            continue;
        EXPECT_GE(*r, 0.1) << in.label;
        EXPECT_LE(*r, 10.0) << in.label;
        EXPECT_TRUE(OnScanGrid(*r)) << in.label << " " << *r;
    }
}

TEST(BiasRange, SignOfTheCurrentDoesNotMatter)
{
    const TBiasInputs& in = RealisticCases[1];
    EXPECT_EQ(SolveBiasOperatingPoint(in.bs, in.mua0, in.l, in.mui, in.ve, -in.idc, in.dmurev),
              SolveBiasOperatingPoint(in.bs, in.mua0, in.l, in.mui, in.ve, in.idc, in.dmurev));
}

// A residue of exactly 0 everywhere: the first (smallest) r is kept.
TEST(BiasTies, SmallestRWinsAmongEqualResidues)
{
    // Bs = 0 and Idc = 0: A = C = 0 at every point.
    EXPECT_EQ(SolveBiasOperatingPoint(0.0, 3000.0, 1.0, 2000.0, 3020.0, 0.0, 20.0), 0.1);
    // No admissible drop: every residue is NaN (∞ − ∞), no sign change anywhere: no operating point.
    EXPECT_FALSE(SolveBiasOperatingPoint(390.0, 3000.0, 1.0, 2000.0, 3020.0, 1.0, 0.0).has_value());
}


// The tabulated solver of the choke advisor must give the scan's point wherever the scan finds one, and none
// where it finds none: over the realistic cores, currents from far below to far above what each core carries
// (both sides of every sign change), a material whose µa(0) equals µi (the catalogue's case, where the ratio
// rises from the start) and odd inputs.
TEST(BiasTabulatedSolver, GivesTheScansPointOnATableOfCases)
{
    std::vector<TBiasInputs> cases(std::begin(RealisticCases), std::end(RealisticCases));
    for (const TBiasInputs& base : RealisticCases) {
        TBiasInputs same = base;
        same.mua0 = same.mui;
        cases.push_back(same);
    }
    cases.push_back({"full_drop", 390.0, 3000.0, 1.0, 2000.0, 3020.0, 1.0, 100.0});
    cases.push_back({"zero_mua0", 390.0, 0.0, 1.0, 2000.0, 3020.0, 1.0, 20.0});
    cases.push_back({"no_saturation", 0.0, 3000.0, 1.0, 2000.0, 3020.0, 1.0, 20.0});
    int withRoot = 0;
    int withoutRoot = 0;
    for (const TBiasInputs& in : cases) {
        const TBiasOperatingPointSolver solver(in.bs, in.mua0, in.mui, in.dmurev);
        for (double scale : {0.0, 1e-3, 0.2, 0.9, 1.0, 1.3, 3.5, 10.0, 40.0}) {
            for (double ve : {in.ve * 0.37, in.ve * 4.1}) {
                const double idc = in.idc * scale;
                const std::optional<double> scan = SolveBiasOperatingPoint(in.bs, in.mua0, in.l, in.mui, ve, idc,
                                                                           in.dmurev);
                EXPECT_EQ(solver.Solve(in.l, ve, idc), scan)
                    << in.label << " mua0 " << in.mua0 << " Idc " << idc << " Ve " << ve;
                (scan ? withRoot : withoutRoot)++;
            }
        }
    }
    EXPECT_GT(withRoot, 50) << "the table must reach operating points";
    EXPECT_GT(withoutRoot, 10) << "the table must reach cores that cannot carry the current";
}

// With µa(0) above µi the flux side first falls to 0 and then rises, so small currents meet the energy balance
// twice: on the falling stretch and on the rising one, where the scan keeps the point of smaller residue. A
// dense sweep of the current puts the current term on both stretches and close to the turn between them.
TEST(BiasTabulatedSolver, GivesTheScansPointWhereTheFluxSideFirstFalls)
{
    std::set<double> points;
    for (double excess : {1.02, 1.3, 2.0}) {
        const TBiasInputs in{"falling_first", 390.0, 2000.0 * excess, 1.0, 2000.0, 3020.0, 1.0, 20.0};
        const TBiasOperatingPointSolver solver(in.bs, in.mua0, in.mui, in.dmurev);
        for (int i = 0; i <= 240; ++i) {
            const double idc = 1e-4 * std::pow(10.0, i / 40.0); // 0.1 mA … 100 A
            const std::optional<double> scan =
                SolveBiasOperatingPoint(in.bs, in.mua0, in.l, in.mui, in.ve, idc, in.dmurev);
            EXPECT_EQ(solver.Solve(in.l, in.ve, idc), scan) << "mua0 " << in.mua0 << " Idc " << idc;
            if (scan)
                points.insert(*scan);
        }
    }
    EXPECT_GT(points.size(), 100u) << "the sweep must reach many different operating points";
}

// A search started from the crossings of the last one (the advisor's cores by volume) must find the scan's point
// whatever the last one was: volumes rising in small steps, falling, jumping between the ends, and cores that
// carry no operating point in between (the hint then points to the end of the grid), on a material whose ratio
// rises from the start and on ones whose flux side first falls.
TEST(BiasTabulatedSolver, AHintFromTheLastSearchGivesTheScansPoint)
{
    std::vector<double> volumes;
    for (int i = 0; i <= 80; ++i)
        volumes.push_back(300.0 * std::pow(1.02, i)); // small steps up
    for (int i = 80; i >= 0; i -= 7)
        volumes.push_back(300.0 * std::pow(1.02, i)); // larger steps down
    for (double v : {60000.0, 20.0, 45000.0, 80.0, 3020.0, 3020.0, 5.0, 1e6})
        volumes.push_back(v); // jumps, a repeat, cores far too small and far too large
    int withRoot = 0, withoutRoot = 0;
    for (double mua0 : {2000.0, 2040.0, 2600.0, 4000.0}) {
        const TBiasInputs in{"hinted", 390.0, mua0, 1.0, 2000.0, 3020.0, 2.0, 20.0};
        const TBiasOperatingPointSolver solver(in.bs, in.mua0, in.mui, in.dmurev);
        for (double idc : {0.05, 2.0}) {
            TBiasSolveHint hint;
            for (double ve : volumes) {
                const std::optional<double> scan =
                    SolveBiasOperatingPoint(in.bs, in.mua0, in.l, in.mui, ve, idc, in.dmurev);
                const std::optional<TBiasPoint> hinted = solver.SolvePoint(in.l, ve, idc, &hint);
                ASSERT_EQ(hinted.has_value(), scan.has_value()) << "mua0 " << mua0 << " Idc " << idc << " Ve " << ve;
                if (scan)
                    EXPECT_EQ(hinted->r, *scan) << "mua0 " << mua0 << " Idc " << idc << " Ve " << ve;
                (scan ? withRoot : withoutRoot)++;
            }
        }
    }
    EXPECT_GT(withRoot, 300);
    EXPECT_GT(withoutRoot, 5);
}

} // namespace
