// Winding wire choice, fill factor, DC and AC resistance as functions of their inputs, against hand calculations
// (Dowell's factor re-computed in Python from the hyperbolic form
// Δ[(sinh 2Δ + sin 2Δ)/(cosh 2Δ − cos 2Δ) + 2(m² − 1)/3 · (sinh Δ − sin Δ)/(cosh Δ + cos Δ)]).
#include "design/WireDesign.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {
// AWG 17 … 21, 30 and 40 of the usual table: diameter [mm] and copper filling factor.
const QVector<TWindingWire> Wires = {{1.15, 0.733},  {1.024, 0.73},  {0.9116, 0.727}, {0.8118, 0.724},
                                     {0.7229, 0.721}, {0.2546, 0.682}, {0.07987, 0.618}};
} // namespace

TEST(WireChoice, ThickestWireWhosePitchFitsTheHeightPerTurn)
{
    struct TCase {
        const char* name;
        double turns, layers, height, an;
        int index;
        double d, fw;
    };
    const TCase cases[] = {
        // s = 2·10/20 = 1 mm; pitches 1.343, 1.199, 1.069, 0.954: AWG 20; fw = 20π·0.8118²/(4·0.724·50) = 28.596 %.
        {"20 turns, 2 layers, 10 mm", 20, 2, 10, 50, 3, 0.8118, 28.59627075909294},
        // s = 12/10 = 1.2 mm: AWG 18 (pitch 1.1985); fw = 10π·1.024²/(4·0.73·40) = 28.204 %.
        {"10 turns, 1 layer, 12 mm", 10, 1, 12, 40, 1, 1.024, 28.203755636391868},
        // s = 20·10/200 = 1 mm again, ten times the turns: fw 285.96 %.
        {"200 turns in 20 layers overfill the window", 200, 20, 10, 50, 3, 0.8118, 285.9627075909294},
        // No turns: every pitch fits, the first wire with fw 0.
        {"no turns", 0, 1, 10, 50, 0, 1.15, 0},
        // s = 0.01 mm: thinner than the thinnest pitch 0.1016 mm.
        {"no wire thin enough", 1000, 1, 10, 50, -1, 0, 0},
        {"no layers", 20, 0, 10, 50, -1, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TWireChoice choice = ChooseWindingWire(Wires, c.turns, c.layers, c.height, c.an);
        EXPECT_EQ(choice.index, c.index);
        EXPECT_EQ(choice.d, c.d);
        EXPECT_NEAR(choice.fw, c.fw, 1e-9 * std::max(1.0, c.fw));
    }
}

TEST(WireChoice, APitchEqualToTheHeightPerTurnDoesNotFit)
{
    // 0.5 mm wire with fCu 0.25 needs exactly 1 mm per turn.
    const QVector<TWindingWire> wires = {{0.5, 0.25}, {0.4, 0.25}};
    EXPECT_EQ(ChooseWindingWire(wires, 20, 2, 10, 50).index, 1);
    EXPECT_EQ(ChooseWindingWire(wires, 19.9, 2, 10, 50).index, 0);
}

TEST(WireResistance, DcResistanceOfTheTurns)
{
    // 20 turns of 40 mm, 0.8118 mm copper: 1.77935e-8 Ω·m · 0.8 m / (π/4 · 0.8118² mm²) = 0.0275019 Ω.
    EXPECT_NEAR(WireDcResistance(20, 40, 0.8118), 0.02750194405765163, 1e-15);
    // Twice the turns, twice the resistance; twice the diameter, a quarter.
    EXPECT_NEAR(WireDcResistance(40, 40, 0.8118), 2 * 0.02750194405765163, 1e-15);
    EXPECT_NEAR(WireDcResistance(20, 40, 1.6236), 0.02750194405765163 / 4, 1e-15);
}

TEST(WireResistance, SweepOfFifteenDoublingFrequencies)
{
    const QVector<QPointF> sweep = RacRdcSweep(0.8118, 2);
    ASSERT_EQ(sweep.size(), 15);
    for (int i = 0; i < sweep.size(); ++i)
        EXPECT_DOUBLE_EQ(sweep[i].x(), 0.1 * std::pow(2.0, i)) << i;
    EXPECT_DOUBLE_EQ(sweep.last().x(), 1638.4);
    struct TPoint {
        int index;
        double factor;
    };
    for (const TPoint& p : {TPoint{0, 1.000090267262417}, TPoint{6, 1.3572437476427768},
                            TPoint{14, 46.43329789698933}}) {
        SCOPED_TRACE(p.index);
        EXPECT_NEAR(sweep[p.index].y(), p.factor, p.factor * 1e-9);
    }
}

TEST(WireResistance, AcResistanceIsDowellsFactorTimesRdc)
{
    // 10 kHz: δ = 0.67135 mm, Δ = 1.2092, factor 1.83175 for 2 layers; 100 kHz: factor 11.9545.
    EXPECT_NEAR(WireAcResistance(0.028, 0.8118, 10, 2), 1.8317548014263227 * 0.028, 1e-12);
    EXPECT_NEAR(WireAcResistance(0.028, 0.8118, 100, 2), 11.954497399559417 * 0.028, 1e-11);
    EXPECT_EQ(WireAcResistance(0, 0.8118, 100, 2), 0);
}

TEST(WireResistance, AcResistanceFactorIsRacOverRdc)
{
    struct TCase {
        double rac, rdc;
        bool defined;
        double ratio;
    };
    const TCase cases[] = {
        {0.0513, 0.028, true, 1.832142857142857}, // 0.0513 Ω / 0.028 Ω
        {0.5, 0.5, true, 1.0},                    // no skin or proximity effect
        {0, 0.028, true, 0.0},                    // no AC resistance worked out yet
        {0.0513, 0, false, 0},                    // no DC resistance: nothing to divide by
    };
    for (const TCase& c : cases) {
        const std::optional<double> ratio = AcResistanceFactor(c.rac, c.rdc);
        ASSERT_EQ(ratio.has_value(), c.defined) << c.rac << " / " << c.rdc;
        if (c.defined) {
            EXPECT_NEAR(*ratio, c.ratio, 1e-15) << c.rac << " / " << c.rdc;
        }
    }
}
