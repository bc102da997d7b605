// The DC-bias design as a function of its inputs, against hand calculations (Python re-computation of the
// Langevin model with math.tanh/math.sinh; values quoted to the digits printed).
#include "design/DCBiasDesign.h"
#include "design/ReadoutDesign.h"
#include <QLocale>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {
// Core Ae 100 mm², le 50 mm; material µi 2000, Bs 400 mT, µa(0) 2000; L 1 mH, Idc 1 A, dµrev 10 %.
TDCBiasInputs ReferenceInputs()
{
    TDCBiasInputs in;
    in.l = 1;
    in.idc = 1;
    in.dmurev = 10;
    in.ae = 100;
    in.le = 50;
    in.mui = 2000;
    in.bs = 400;
    in.mua0 = 2000;
    return in;
}

// µa(B) of the reference material: straight lines between (0, 2000), (100, 3000), (200, 3500), (300, 3000),
// (358, 1500); 0 outside.
double ReferenceMua(double b)
{
    // The intervals are closed at both ends, so a knot such as B = 100 is answered by the segment
    // below it; both neighbours give 3000 there. Example: B = 125.214 lies in the second segment,
    // 3000 + 500/100·25.214 = 3126.07. A NaN fails both comparisons and ends at 0.
    static const double points[][2] = {{0, 2000}, {100, 3000}, {200, 3500}, {300, 3000}, {358, 1500}};
    for (int i = 0; i + 1 < 5; ++i) {
        const double b1 = points[i][0], b2 = points[i + 1][0];
        if (b >= b1 && b <= b2)
            return points[i][1] + (points[i + 1][1] - points[i][1]) / (b2 - b1) * (b - b1);
    }
    // The curve tests rely on this 0: past 358 mT it is what ends the scan over B.
    return 0;
}

// AL 510 nH and 44 turns are the rounded results of the reference design, so the plotted
// inductance is 510·44²·10⁻⁶ = 0.98736 mH instead of exactly 1 mH.
TDCBiasCurveInputs ReferenceCurve(int xItem, int yItem)
{
    TDCBiasCurveInputs in;
    in.bs = 400;
    in.mui = 2000;
    in.ae = 100;
    in.le = 50;
    in.alPlot = 510;
    in.nPlot = 44;
    in.xItem = xItem;
    in.yItem = yItem;
    return in;
}
} // namespace

TEST(DCBiasDesign, DesignAtAGivenOperatingPointMatchesTheHandCalculation)
{
    // r = 2: u = 3(1/4 − 1/sinh²2) = 0.5932…; 1/µe = 1/2000 + (1 − 0.1 − u)/(0.1·2000·u)
    const TDCBiasDesign d = DCBiasDesignAt(2.0, 10, 2000, 100, 50, 1);
    // An assertion, because the numbers below have no meaning once the design is invalid.
    ASSERT_TRUE(d.valid);
    EXPECT_NEAR(d.mue, 242.61413826895966, 1e-9);
    // The gap follows from s = le·(1/µe − 1/µi) = 50·(0.00412177 − 0.0005) = 0.18109 mm.
    EXPECT_NEAR(d.s, 0.18108856662990716, 1e-12);
    EXPECT_NEAR(d.al, 609.7558355542253, 1e-9);
    // N = √(L/AL) = √(10⁶/609.756) = 40.497, with L in mH and AL in nH. The turns stay fractional;
    // nothing rounds them here.
    EXPECT_NEAR(d.n, 40.49692216321703, 1e-10);
}

// Either zero makes the divisor dµrev/100·µi·u of the 1/µe formula zero, so no finite µe exists
// and the result must be flagged invalid.
TEST(DCBiasDesign, NoSlopeAtTheOperatingPointGivesNoDesign)
{
    struct TCase {
        const char* name;
        double dmurev, mui;
    };
    for (const TCase& c : {TCase{"no permeability drop", 0, 2000}, TCase{"no initial permeability", 10, 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DCBiasDesignAt(2.0, c.dmurev, c.mui, 100, 50, 1).valid);
    }
}

TEST(DCBiasDesign, OperatingPointIsTheGridPointAtTheRootOfTheEnergyBalance)
{
    // Bisection of the residue (Python) puts the root at r = 2.165731; the scan's step is 0.001.
    const TDCBiasDesign d = DesignDCBias(ReferenceInputs());
    ASSERT_TRUE(d.valid);
    // One scan step of tolerance. The tolerances of the derived values below are that step carried
    // through: between r = 2 and 2.166 µe falls from 242.6 to 203.1, about 0.24 per step, hence
    // 0.25. A coarser scan would need all of them widened.
    EXPECT_NEAR(d.r, 2.165731, 0.001);
    // At the scan point r = 2.166: µe 203.103, s 0.22118 mm, AL 510.454 nH, N 44.261.
    EXPECT_NEAR(d.mue, 203.10305962799862, 0.25);
    EXPECT_NEAR(d.s, 0.22118043712182112, 3e-4);
    EXPECT_NEAR(d.al, 510.453664039144, 0.6);
    EXPECT_NEAR(d.n, 44.26106271908831, 0.03);
    // The design reproduces the required inductance: AL · N² = L.
    EXPECT_NEAR(d.al * d.n * d.n * 1e-6, 1.0, 1e-12);
}

TEST(DCBiasDesign, LowBiasAsksForMorePermeabilityThanTheMaterialHas)
{
    // Idc 10 mA barely loads the core: the operating point sits at r ≈ 0.2, where the slope drop alone exceeds
    // dµrev; µe comes out above µi and the gap negative (−0.0232 mm by hand).
    TDCBiasInputs in = ReferenceInputs();
    in.idc = 0.01;
    const TDCBiasDesign d = DesignDCBias(in);
    // A negative gap still counts as a valid design, so callers have to look at the sign of s
    // themselves.
    ASSERT_TRUE(d.valid);
    EXPECT_NEAR(d.r, 0.199, 0.0015);
    EXPECT_GT(d.mue, in.mui);
    // Since s = le·(1/µe − 1/µi), the gap turns negative exactly when µe exceeds µi. Here
    // −0.0232/50 = −0.000464, so 1/µe is about 0.000036 and µe is near 28000.
    EXPECT_NEAR(d.s, -0.0232, 0.0005);
}

// The result is an index into the list, or −1. The list runs from thick to thin wire, so the first
// match is the thickest wire that fits: 54 turns need 54/1.114 = 48.5 mm² of AWG 19, too much for
// 40, but 54/1.399 = 38.6 mm² of AWG 20, index 3.
TEST(DCBiasDesign, FirstWireWhoseTurnsFitTheWindow)
{
    // Turns per mm² of AWG 17 (unknown), 18, 19, 20, 30.
    const QVector<double> perMm2 = {0, 0.8872, 1.114, 1.399, 13.4};
    struct TCase {
        const char* name;
        double turns, an;
        int expected;
    };
    const TCase cases[] = {
        {"44 turns in 40 mm²: AWG 19 (39.5 mm²)", 44, 40, 2},
        {"54 turns in 40 mm²: AWG 20 (38.6 mm²)", 54, 40, 3},
        {"30 turns in 40 mm²: AWG 18 (33.8 mm²), the unknown AWG 17 skipped", 30, 40, 1},
        {"strictly less: 13.4 turns of AWG 30 fill exactly 1 mm²", 13.4, 1, -1},
        {"nothing fits", 1000, 40, -1},
        {"turns not a number", std::numeric_limits<double>::quiet_NaN(), 40, -1},
        {"infinite turns", std::numeric_limits<double>::infinity(), 40, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstWireForTurns(perMm2, c.turns, c.an), c.expected);
    }
}

TEST(DCBiasCurve, PointsAgainstTheHandCalculation)
{
    // x = 1.0 (10th point): B = 400·L(1) = 125.214 mT, µa = 3126.07, µtot = 210.66, H = 473.089 A/m,
    // Idc = H·le/N = 0.537601 A, µrev = gapped(2000·3L′(1)) = 198.7286; µe_p = 202.92, L_p = 0.98736 mH.
    struct TCase {
        int xItem, yItem;
        double x, y;
    };
    // The y values hang together: Lrev = L_p·µrev/µe_p = 0.98736·198.73/202.92 = 0.96695 mH,
    // energy = Lrev·Idc²/2 = 0.96695·0.28902/2 = 0.13973 mJ, roll-off = 198.73/202.92 = 97.93 %.
    // The last row changes the x item alone, so its y must equal that of the second row.
    const TCase cases[] = {
        {bxIdc, byMurev, 0.5376013881560342, 198.72860790961434},
        {bxIdc, byLrev, 0.5376013881560342, 0.9669535295322045},
        {bxIdc, byEnergy, 0.5376013881560342, 0.13973215926962415},
        {bxIdc, byRollOff, 0.5376013881560342, 97.933228967368},
        {bxHdc, byLrev, 473.0892215773101, 0.9669535295322045},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "x item " << c.xItem << ", y item " << c.yItem);
        const TDCBiasCurve curve = DCBiasCurve(ReferenceCurve(c.xItem, c.yItem), ReferenceMua);
        ASSERT_TRUE(curve.drawn);
        // B = 400·L(x) passes the last measured 358 mT between x = 9.5 and 9.6.
        ASSERT_EQ(curve.points.size(), 95);
        // The tolerance is relative because the expected values range from 0.14 to 473.
        EXPECT_NEAR(curve.points[9].x(), c.x, std::fabs(c.x) * 1e-9);
        EXPECT_NEAR(curve.points[9].y(), c.y, std::fabs(c.y) * 1e-9);
    }
}

TEST(DCBiasCurve, FirstPointIsAtATenthAndTheLookupFollowsTheFluxDensityUpwards)
{
    // Records each B the curve asks for, in call order, so the test can check the scan itself as
    // well as the points it yields.
    QVector<double> asked;
    const TDCBiasCurve curve = DCBiasCurve(ReferenceCurve(bxIdc, byLrev), [&asked](double b) {
        asked << b;
        return ReferenceMua(b);
    });
    ASSERT_EQ(asked.size(), 96); // 95 points and the one beyond the table that ends the curve
    // B(0.1) = 400·(coth 0.1 − 10) = 13.311 mT.
    EXPECT_NEAR(asked.front(), 400 * (1 / std::tanh(0.1) - 10), 1e-9);
    EXPECT_TRUE(std::is_sorted(asked.begin(), asked.end()));
    EXPECT_NEAR(curve.points.front().x(), 0.0590018311630806, 1e-12);
    // Near zero bias the reversible inductance almost reaches the full 0.98736 mH.
    EXPECT_NEAR(curve.points.front().y(), 0.9871596004091667, 1e-12);
}

TEST(DCBiasCurve, DegeneratePlotDataEndNormally)
{
    struct TCase {
        const char* name;
        double al, n;
        int xItem;
        bool drawn;
        int points;
    };
    // The drawn flag and the point count are separate results: a curve may count as drawn and
    // still hold no points. Only the missing effective permeability clears the flag.
    const TCase cases[] = {
        {"AL 0: no effective permeability, no curve", 0, 44, bxIdc, false, 0},
        {"N 0 over Idc: every current is infinite, nothing to draw", 510, 0, bxIdc, true, 0},
        {"N 0 over Hdc: the field does not need N", 510, 0, bxHdc, true, 95},
        {"no x item: plotted at x = 0", 510, 44, -1, true, 95},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDCBiasCurveInputs in = ReferenceCurve(c.xItem, byMurev);
        in.alPlot = c.al;
        in.nPlot = c.n;
        const TDCBiasCurve curve = DCBiasCurve(in, ReferenceMua);
        EXPECT_EQ(curve.drawn, c.drawn);
        EXPECT_EQ(curve.points.size(), c.points);
        // Infinite or NaN coordinates must be dropped before they reach the series; for an empty
        // series this loop checks nothing.
        for (const QPointF& p : curve.points)
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
    }
}

TEST(DCBiasCurve, NoMeasuredPermeabilityAtTheFirstPointLeavesTheSeriesEmpty)
{
    int calls = 0;
    const TDCBiasCurve curve = DCBiasCurve(ReferenceCurve(bxIdc, byLrev), [&calls](double) {
        ++calls;
        return 0.0;
    });
    EXPECT_TRUE(curve.drawn);
    EXPECT_TRUE(curve.points.isEmpty());
    // A single call shows that the first zero ends the scan; it does not go on to look for
    // measured values at higher B.
    EXPECT_EQ(calls, 1);
}

TEST(DCBiasCurve, WithoutAYItemEachPointRepeatsThePreviousValue)
{
    const TDCBiasCurve curve = DCBiasCurve(ReferenceCurve(bxIdc, -1), ReferenceMua);
    ASSERT_EQ(curve.points.size(), 95);
    // The value carried along starts at 0 and no y item replaces it, so exact comparison is right
    // here.
    for (const QPointF& p : curve.points)
        EXPECT_EQ(p.y(), 0.0);
}

TEST(DCBiasTexts, TitlesOfTheYQuantities)
{
    struct TCase {
        int item;
        const char* left;
        const char* chart;
    };
    // Item 4 matches none of the y quantities and must give empty texts for both titles.
    const TCase cases[] = {
        {byMurev, "µrev [-]", "Reversible permeability µrev"},
        {byLrev, "Lrev [mH]", "Reversible inductance Lrev"},
        {byEnergy, "Lrev·Idc²/2 [mJ]", "Stored energy Lrev·Idc²/2"},
        {byRollOff, "µrev/µe [%]", "Permeability roll-off µrev/µe"},
        {4, "", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(DCBiasLeftAxisTitle(c.item), QString::fromUtf8(c.left));
        EXPECT_EQ(DCBiasChartTitle(c.item), QString::fromUtf8(c.chart));
    }
    EXPECT_EQ(DCBiasSeriesTitle("QA2", "250"), QString::fromUtf8("µrev QA2 Al=250[nH]"));
    EXPECT_EQ(DCBiasBottomAxisTitle(bxHdc), "Hdc [A/m]");
    EXPECT_EQ(DCBiasBottomAxisTitle(bxIdc), "Idc [A]");
    EXPECT_EQ(DCBiasCurveTitle("QA2", "250", 100), QString::fromUtf8("QA2, AL = 250 nH, 100 °C"));
}

TEST(DCBiasTexts, DataPointReaderSplitsTheCaptionAtItsUnit)
{
    // The locales are passed explicitly, so the expected decimal separators don't depend on the
    // machine running the test.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct TCase {
        const char* caption;
        double value;
        int decimals;
        QLocale locale;
        const char* expected;
    };
    // The text before the bracket is kept as it is, including a trailing blank, which is why "Lrev
    // [mH]" gives "Lrev =". A caption without a bracketed unit gives an empty string. Thousands
    // are not grouped, even in the English locale.
    const TCase cases[] = {
        {"Idc[A]", 0.125, 3, english, "Idc=0.125[A]"},
        {"Hdc[A/m]", 1234.56789, 3, english, "Hdc=1234.568[A/m]"},
        {"Lrev [mH]", 1.2345674, 6, english, "Lrev =1.234567[mH]"},
        {"LI2/2 [mJ]", 0.5, 6, english, "LI2/2 =0.500000[mJ]"},
        {"f [kHz]", 12.344, 2, german, "f =12,34[kHz]"},
        // Ten significant digits: the places beyond them read 0.
        {"Hdc[A/m]", 1234567.891234, 6, english, "Hdc=1234567.891000[A/m]"},
        {"no unit", 1.0, 3, english, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(AxisReadout(QString::fromUtf8(c.caption), c.value, c.decimals, c.locale),
                  QString::fromUtf8(c.expected));
    }
}

TEST(DCBiasDesign, RefusalsInTheOrderTheTabChecksThem)
{
    struct TCase {
        const char* what;
        double ae, le, mua0;
        TDCBiasRefusal expected;
    };
    // Ae and le share one refusal. The row with both Ae and µa(0) at zero fixes the order: the
    // core is reported before the material.
    const TCase cases[] = {
        {"complete", 100, 50, 2000, TDCBiasRefusal::None},
        {"no Ae", 0, 50, 2000, TDCBiasRefusal::InvalidCore},
        {"no le", 100, 0, 2000, TDCBiasRefusal::InvalidCore},
        {"core first, then µa", 0, 50, 0, TDCBiasRefusal::InvalidCore},
        {"no µa at B = 0", 100, 50, 0, TDCBiasRefusal::NoAmplitudePermeability},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TDCBiasInputs in;
        in.l = 1;
        in.idc = 1;
        in.dmurev = 10;
        in.mui = 2000;
        in.bs = 400;
        in.ae = c.ae;
        in.le = c.le;
        in.mua0 = c.mua0;
        EXPECT_EQ(DCBiasRefusal(in), c.expected);
    }
}

// What the design gives at Idc, on a choke that saturates when cut to the ideal gap: 1 mH at 6 A on E 42/21/15 (Ae 177 mm², le 97.3 mm,
// K1 276, K2 −0.751 in the development catalogue) in QA2 at 100 °C (µi 2200, µa(0) 3410, Bs 389 mT), dµrev 10 %,
// wound with AWG 16 (1.291 mm). By hand, in SI units, from the design's AL, s and N:
//   L(Idc) = (1 − dµrev)·L: the design makes µrev at the operating point (1 − h)·µe;
//   B(Idc): Faraday, N·Φ = Lamp·Idc with L(Idc) ≤ Lamp ≤ L, so B = Lamp·Idc/(N·Ae) lies between
//     0.9·L·Idc/(N·Ae) and L·Idc/(N·Ae); the Langevin model's B = Bs·L(r) may stand a few per cent above it
//     (its µa(0) is not µi);
//   J = Idc/(π·d²/4) = 6 A/(π·1.291²/4 mm²) = 4.584 A/mm²;
//   sf = (AL/K1)^(1/K2), AL(s) = K1·s^K2 with fringe flux, and gapped to s: B = AL(s)·N·Idc/Ae.
TEST(DCBiasChecks, ASaturatingE42ChokeAgainstTheHandCalculation)
{
    TDCBiasInputs in;
    in.l = 1;
    in.idc = 6;
    in.dmurev = 10;
    in.ae = 177;
    in.le = 97.3;
    in.mui = 2200;
    in.bs = 389;
    in.mua0 = 3410;
    const TDCBiasDesign design = DesignDCBias(in);
    ASSERT_TRUE(design.valid);
    EXPECT_NEAR(design.s, 2.67, 0.005);
    EXPECT_NEAR(design.al, 82, 0.5);

    TDCBiasCheckInputs c;
    c.idc = in.idc;
    c.ae = in.ae;
    c.le = in.le;
    c.mui = in.mui;
    c.bs = in.bs;
    c.turns = design.n; // exact turns: L(Idc) is exactly 0.9 L
    c.wireDiameter = 1.291;
    c.k1 = 276;
    c.k2 = -0.751;
    c.kFactorsApply = true;
    TDCBiasChecks checks = CheckDCBiasDesign(design, c);
    EXPECT_NEAR(checks.lAtIdc, 0.9, 1e-9);
    const double linear = 1e-3 * 6 / (design.n * 177e-6) * 1e3; // L·Idc/(N·Ae) [mT]
    EXPECT_GT(checks.bAtIdc, 0.9 * linear);
    EXPECT_LT(checks.bAtIdc, 1.03 * linear);
    EXPECT_LT(checks.bAtIdc, checks.bs);
    EXPECT_EQ(checks.bs, 389);
    ASSERT_TRUE(checks.j.has_value());
    EXPECT_NEAR(*checks.j, 4.5836, 1e-4);
    ASSERT_TRUE(checks.sFringe && checks.alAtIdealGap && checks.bAtIdealGap);
    EXPECT_NEAR(*checks.sFringe, std::pow(design.al / 276, 1 / -0.751), 1e-12);
    EXPECT_NEAR(276 * std::pow(*checks.sFringe, -0.751), design.al, 1e-9); // the K-factor AL is the design's
    EXPECT_NEAR(*checks.sFringe, 5.04, 0.005);
    EXPECT_NEAR(*checks.alAtIdealGap, 132, 0.5); // 132 nH where the ideal gap wants 82 nH
    c.turns = 111;                               // as built: the shown N
    checks = CheckDCBiasDesign(design, c);
    EXPECT_NEAR(*checks.bAtIdealGap, *checks.alAtIdealGap * 1e-9 * 111 * 6 / 177e-6 * 1e3, 1e-9);
    EXPECT_NEAR(*checks.bAtIdealGap, 496, 0.5); // above Bs 389 mT: saturated
    // J 4.58 A/mm² is within the limit; the ideal gap saturates and 5.04 mm lies beyond the fitted 3.5 mm.
    const QStringList warnings = DCBiasCheckWarnings(checks);
    ASSERT_EQ(warnings.size(), 2) << warnings.join('\n').toStdString();
    EXPECT_EQ(warnings[0], QString::fromUtf8("Gapped to s without fringe flux, the core has AL = 132 nH with fringe "
                                             "flux and B = 496 mT at Idc, above Bs = 389 mT: it saturates. Cut the "
                                             "gap with fringe flux, 5.04 mm."));
    EXPECT_EQ(warnings[1], QString::fromUtf8("The gap with fringe flux, 5.04 mm, lies outside the K-factors' fitted "
                                             "range 0.1 to 3.5 mm: the power law is fitted to the shape's fringing "
                                             "model only within it."));
    // The core's own fitted range sets the bound: within 0.1 to 6 mm there is nothing to warn of; a range that
    // ends at 2.67 mm is named in the warning.
    c.kGapMin = 0.1, c.kGapMax = 6;
    EXPECT_EQ(DCBiasCheckWarnings(CheckDCBiasDesign(design, c)).size(), 1);
    c.kGapMax = 2.67;
    const QStringList own = DCBiasCheckWarnings(CheckDCBiasDesign(design, c));
    ASSERT_EQ(own.size(), 2);
    EXPECT_TRUE(own[1].contains(QString::fromUtf8("fitted range 0.1 to 2.67 mm:"))) << own[1].toStdString();
    EXPECT_TRUE(DCBiasGapNote(checks).contains("sf is the gap with fringe flux"));
}

TEST(DCBiasChecks, WithoutKFactorsOrWireTheirFieldsHaveNoValue)
{
    const TDCBiasDesign design = DCBiasDesignAt(1.0, 10, 2000, 100, 50, 1);
    ASSERT_TRUE(design.valid);
    struct TCase {
        const char* name;
        double k1, k2;
        bool apply;
    };
    for (const TCase& k : {TCase{"no K-factors", 0, 0, true}, TCase{"not a K-factor material", 276, -0.751, false}}) {
        SCOPED_TRACE(k.name);
        TDCBiasCheckInputs c;
        c.idc = 1;
        c.ae = 100;
        c.le = 50;
        c.mui = 2000;
        c.bs = 400;
        c.turns = design.n;
        c.k1 = k.k1;
        c.k2 = k.k2;
        c.kFactorsApply = k.apply;
        const TDCBiasChecks checks = CheckDCBiasDesign(design, c);
        EXPECT_FALSE(checks.j.has_value()); // no wire chosen
        EXPECT_FALSE(checks.sFringe.has_value());
        EXPECT_FALSE(checks.bAtIdealGap.has_value());
        EXPECT_EQ(DCBiasGapNote(checks),
                  "s is the gap without fringe flux: no K-factors for this core and material");
        EXPECT_TRUE(DCBiasCheckWarnings(checks).isEmpty());
    }
}

TEST(DCBiasChecks, CurrentDensityAboveFiveAmperesPerSquareMillimetreIsWarned)
{
    // 1 A in 0.5 mm: 1/(π·0.25/4) = 5.093 A/mm², above the 5 A/mm² of natural convection; 0.51 mm: 4.895.
    const TDCBiasDesign design = DCBiasDesignAt(1.0, 10, 2000, 100, 50, 1);
    for (const auto& [d, warned] : {std::pair{0.5, true}, std::pair{0.51, false}}) {
        TDCBiasCheckInputs c;
        c.idc = 1;
        c.ae = 100;
        c.le = 50;
        c.mui = 2000;
        c.bs = 400;
        c.turns = design.n;
        c.wireDiameter = d;
        const QStringList warnings = DCBiasCheckWarnings(CheckDCBiasDesign(design, c));
        EXPECT_EQ(warnings.size(), warned ? 1 : 0) << d;
        if (warned)
            EXPECT_EQ(warnings[0], QString::fromUtf8("The current density J = 5.09 A/mm² in the chosen wire is above "
                                                     "5 A/mm², the usual limit of a winding cooled by natural "
                                                     "convection."));
    }
}

namespace {
// A loss table that follows one power law exactly, Pv = k·f^α·B^β with k = 1e-6, α = 1.5, β = 2.5
// (100 kW/m³ at 100 kHz, 100 mT), measured at 25 and 100 °C on f = 50 … 200 kHz and B = 25 … 200 mT: its local
// exponents are α and β everywhere.
TCoreLossTable PowerLawTable()
{
    std::vector<TLossPoint> rows;
    for (double t : {25.0, 100.0})
        for (double f : {50.0, 100.0, 200.0})
            for (double b : {25.0, 50.0, 100.0, 200.0})
                rows.push_back({f, b, t, 1e-6 * std::pow(f, 1.5) * std::pow(b, 2.5)});
    return TCoreLossTable(rows);
}

// L(Idc) = 1 mH, ΔI = 0.5 A, N = 50, Ae = 100 mm², Ve = 5000 mm³, D = 0.3, f = 100 kHz, 25 °C, B(Idc) = 200 mT.
TDCBiasRippleInputs HandRipple()
{
    TDCBiasRippleInputs in;
    in.ripple = 0.5;
    in.duty = 0.3;
    in.f = 100;
    in.t = 25;
    in.lAtIdc = 1;
    in.turns = 50;
    in.ae = 100;
    in.ve = 5000;
    in.bAtIdc = 200;
    in.bs = 400;
    return in;
}
} // namespace

// Hand calculation:
//   ΔB = L(Idc)·ΔI/(N·Ae) = 1e-3 H · 0.5 A/(50 · 100e-6 m²) = 0.1 T = 100 mT peak to peak, B̂ = 50 mT;
//   B(Idc) + ΔB/2 = 250 mT.
// The iGSE (Venkatachalam et al. 2002, eq. (8)-(10)) of a triangle of swing ΔB rising for D·T and falling for
// (1 − D)·T, in kHz, mT and kW/m³:
//   P = k_i·(ΔB)^(β−α)·(1/T)·[(ΔB/(D·T))^α·D·T + (ΔB/((1−D)·T))^α·(1−D)·T]
//     = k_i·(ΔB)^β·f^α·[D^(1−α) + (1−D)^(1−α)],
//   k_i = k/((2π)^(α−1)·∫0^2π |cos θ|^α dθ·2^(β−α)).
// With ∫0^2π |cos θ|^1.5 dθ = 3.496077 (midpoint sum, 2·10⁶ steps): k_i = 1e-6/(2.506628·3.496077·2)
// = 5.705571e-8; (ΔB)^β·f^α = 100^2.5·100^1.5 = 1e8; 0.3^−0.5 + 0.7^−0.5 = 1.825742 + 1.195229 = 3.020971;
// P = 5.705571e-8 · 1e8 · 3.020971 = 17.2364 kW/m³, Pcore = P·Ve = 17.2364 · 5000e-9 m³ · 1e3 = 0.086182 W.
TEST(DCBiasRipple, TriangleLossByTheIgseAgainstTheHandCalculation)
{
    const TDCBiasRipple r = DCBiasRippleLoss(HandRipple(), PowerLawTable());
    ASSERT_TRUE(r.given);
    EXPECT_NEAR(r.deltaB, 100.0, 1e-9);
    EXPECT_NEAR(r.bPeak, 250.0, 1e-9);
    EXPECT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
    ASSERT_TRUE(r.pv && r.pCore);
    EXPECT_NEAR(*r.pv / 17.2364, 1.0, 0.005);
    EXPECT_NEAR(*r.pCore / 0.086182, 1.0, 0.005);
    EXPECT_DOUBLE_EQ(r.factor, 1.0);
    EXPECT_TRUE(r.note.contains(QStringLiteral("no DC-bias factor"))) << r.note.toStdString();
    EXPECT_TRUE(DCBiasRippleWarning(r).isEmpty());
}

// A DC-bias factor F = 1 + kdc·Hdc^γ·(B̂/0.1 T)^δ with kdc = 0.1, γ = 1, δ = 0 at Hdc = 10 A/m is 2: the loss doubles.
TEST(DCBiasRipple, DCBiasFactorMultipliesTheLossWhereTheMaterialHasOne)
{
    TDCBiasRippleInputs in = HandRipple();
    in.biasFactor = TDcBiasFactor{0.1, 1.0, 0.0};
    in.hdc = 10;
    const TDCBiasRipple r = DCBiasRippleLoss(in, PowerLawTable());
    ASSERT_TRUE(r.pv);
    EXPECT_NEAR(r.factor, 2.0, 1e-12);
    EXPECT_NEAR(*r.pv / (2 * 17.2364), 1.0, 0.005);
    EXPECT_FALSE(r.note.contains(QStringLiteral("no DC-bias factor")));
}

// Outside the measured B̂ or T, or without a usable duty cycle or frequency, there is no loss and the reason says
// why; without ΔI nothing is worked out at all.
TEST(DCBiasRipple, RefusalsOutsideTheMeasuredDataAndWithoutARipple)
{
    struct TCase {
        const char* name;
        std::function<void(TDCBiasRippleInputs&)> change;
        const char* reason; // part of the refusal; nullptr: no ripple at all
    };
    const TCase cases[] = {
        {"no ripple", [](TDCBiasRippleInputs& in) { in.ripple = 0; }, nullptr},
        // ΔB = 1 mH · 5 A/(50 · 100 mm²) = 1000 mT, B̂ = 500 mT above the measured 200 mT
        {"B above", [](TDCBiasRippleInputs& in) { in.ripple = 5; }, "ΔB/2 500 mT above the measured 200 mT"},
        // B̂ = 5 mT below the measured 25 mT
        {"B below", [](TDCBiasRippleInputs& in) { in.ripple = 0.05; }, "ΔB/2 5 mT below the measured 25 mT"},
        {"T above", [](TDCBiasRippleInputs& in) { in.t = 120; }, "T 120 °C above the measured 100 °C"},
        {"f outside", [](TDCBiasRippleInputs& in) { in.f = 500; }, "No loss data at this frequency"},
        {"duty 1", [](TDCBiasRippleInputs& in) { in.duty = 1; }, "The duty cycle D must lie between 0 and 1."},
        {"f 0", [](TDCBiasRippleInputs& in) { in.f = 0; }, "The switching frequency f must be above 0 kHz."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDCBiasRippleInputs in = HandRipple();
        c.change(in);
        const TDCBiasRipple r = DCBiasRippleLoss(in, PowerLawTable());
        EXPECT_FALSE(r.pv);
        EXPECT_FALSE(r.pCore);
        if (!c.reason) {
            EXPECT_FALSE(r.given);
            EXPECT_TRUE(r.refusal.isEmpty());
            EXPECT_TRUE(r.note.isEmpty());
            continue;
        }
        EXPECT_TRUE(r.refusal.contains(QString::fromUtf8(c.reason))) << r.refusal.toStdString();
    }
    // Out of B̂: the advisor's reason leads.
    TDCBiasRippleInputs in = HandRipple();
    in.ripple = 5;
    EXPECT_TRUE(DCBiasRippleLoss(in, PowerLawTable())
                    .refusal.startsWith(QStringLiteral("Core loss extrapolated beyond the measured data")));
}

// B(Idc) + ΔB/2 = 200 + 50 = 250 mT against Bs = 240 mT: saturation at the ripple's peak is warned.
TEST(DCBiasRipple, PeakFluxDensityAboveBsIsWarned)
{
    TDCBiasRippleInputs in = HandRipple();
    in.bs = 240;
    const QString warning = DCBiasRippleWarning(DCBiasRippleLoss(in, PowerLawTable()));
    EXPECT_TRUE(warning.contains(QStringLiteral("250 mT reaches Bs = 240 mT"))) << warning.toStdString();
}
