// The loss at an operating point from measured rows, against hand calculations.
//
// Grid "PowerLaw": Pv = K(T) · (f / 100 kHz)^1.5 · (B / 100 mT)^2 kW/m³ with K(30 °C) = 150 and K(100 °C) = 100, on
// f ∈ {25, 100, 200} kHz and B ∈ {100, 200} mT. Log-log blending reproduces a power law exactly, so between the
// measured points the loss at one temperature is K · (f/100)^1.5 · (B/100)^2, and between the temperatures it is
// the straight line between the two.
#include "design/PvPoint.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

enum class TGrid { PowerLaw, PowerLawWithout200At100, PowerLawWith100At100Zero, CrossTerm, Empty };

double PowerLaw(double k, double f, double b) { return k * std::pow(f / 100, 1.5) * std::pow(b / 100, 2); }

std::vector<TPvMeasuredRow> Rows(TGrid grid)
{
    std::vector<TPvMeasuredRow> rows;
    switch (grid) {
    case TGrid::Empty:
        break;
    case TGrid::CrossTerm:
        // Corners 1, 4, 9, 100 on f, B ∈ {10, 1000}: at (100, 100) every corner weighs 1/4.
        rows = {{10, 10, 25, 1}, {10, 1000, 25, 4}, {1000, 10, 25, 9}, {1000, 1000, 25, 100}};
        break;
    default:
        for (double t : {100.0, 30.0})
            for (double f : {200.0, 25.0, 100.0})
                for (double b : {200.0, 100.0}) {
                    if (grid == TGrid::PowerLawWithout200At100 && t == 100 && f == 200 && b == 200)
                        continue;
                    double pv = PowerLaw(t == 30 ? 150 : 100, f, b);
                    if (grid == TGrid::PowerLawWith100At100Zero && t == 100 && f == 100 && b == 100)
                        pv = 0;
                    rows.push_back({f, b, t, pv});
                }
        // A repeated measurement counts with its first row.
        rows.push_back({100, 200, 100, 999});
        break;
    }
    return rows;
}

struct TPvPointCase {
    const char* name;
    TGrid grid;
    double f, b, t;
    double expected;     // [kW/m³]; NAN when there is no value
    const char* message; // when there is no value
};

const TPvPointCase Cases[] = {
    {"MeasuredPoint", TGrid::PowerLaw, 100, 200, 100, 400, ""},
    {"MeasuredPointAtLowestTemperature", TGrid::PowerLaw, 25, 100, 30, 150.0 / 8, ""},
    // 100 · 1.5^1.5
    {"BetweenFrequencies", TGrid::PowerLaw, 150, 100, 100, 183.71173070873834, ""},
    // 100 · 1.5²
    {"BetweenFluxDensities", TGrid::PowerLaw, 100, 150, 100, 225, ""},
    // (150 + 100) / 2 half-way between 30 and 100 °C
    {"BetweenTemperatures", TGrid::PowerLaw, 100, 100, 65, 125, ""},
    // 150 + (100 − 150) · 10/70
    {"BetweenTemperaturesNearTheLower", TGrid::PowerLaw, 100, 100, 40, 142.85714285714286, ""},
    // 125 · 1.5^3.5 = 125 · 4.13351394
    {"BetweenAllThree", TGrid::PowerLaw, 150, 150, 65, 516.68924261832666, ""},
    // (1 · 4 · 9 · 100)^(1/4) = √60
    {"CornersWeighEqually", TGrid::CrossTerm, 100, 100, 25, 7.745966692414834, ""},
    {"MissingCornerNeeded", TGrid::PowerLawWithout200At100, 150, 150, 100, NAN,
     "No loss is measured at 200 kHz, 200 mT and 100 °C, which the interpolation needs."},
    {"MissingCornerAtTheUpperTemperature", TGrid::PowerLawWithout200At100, 150, 150, 65, NAN,
     "No loss is measured at 200 kHz, 200 mT and 100 °C, which the interpolation needs."},
    // On the measured frequency 100 kHz the 200 kHz corners are not needed.
    {"MissingCornerNotNeeded", TGrid::PowerLawWithout200At100, 100, 150, 100, 225, ""},
    {"ZeroLossIsNoMeasurement", TGrid::PowerLawWith100At100Zero, 100, 100, 100, NAN,
     "No loss is measured at 100 kHz, 100 mT and 100 °C, which the interpolation needs."},
    {"TemperatureAbove", TGrid::PowerLaw, 100, 100, 120, NAN,
     "The temperature 120 °C lies outside the measured range 30 … 100 °C."},
    {"TemperatureBelow", TGrid::PowerLaw, 100, 100, 25, NAN,
     "The temperature 25 °C lies outside the measured range 30 … 100 °C."},
    {"FrequencyAbove", TGrid::PowerLaw, 300, 100, 100, NAN,
     "The frequency 300 kHz lies outside the range measured at 100 °C (25 … 200 kHz)."},
    {"FrequencyBelow", TGrid::PowerLaw, 20, 100, 65, NAN,
     "The frequency 20 kHz lies outside the range measured at 30 °C (25 … 200 kHz)."},
    {"FluxDensityAbove", TGrid::PowerLaw, 100, 250, 100, NAN,
     "The flux density 250 mT lies outside the range measured at 100 °C (100 … 200 mT)."},
    {"FluxDensityBelow", TGrid::PowerLaw, 100, 50, 30, NAN,
     "The flux density 50 mT lies outside the range measured at 30 °C (100 … 200 mT)."},
    {"ZeroFrequency", TGrid::PowerLaw, 0, 100, 100, NAN,
     "The frequency 0 kHz lies outside the range measured at 100 °C (25 … 200 kHz)."},
    {"NoRows", TGrid::Empty, 100, 100, 100, NAN, "No power loss is measured for this material."},
};

class TPvPointTest : public ::testing::TestWithParam<TPvPointCase>
{
};

TEST_P(TPvPointTest, AgainstHandCalculation)
{
    const TPvPointCase& c = GetParam();
    const TPvPointResult r = PvAtPoint(Rows(c.grid), c.f, c.b, c.t);
    if (std::isnan(c.expected)) {
        EXPECT_FALSE(r.found);
        EXPECT_EQ(r.message.toStdString(), std::string(c.message));
    } else {
        ASSERT_TRUE(r.found) << r.message.toStdString();
        EXPECT_NEAR(r.pv, c.expected, 1e-12 * c.expected);
        EXPECT_TRUE(r.message.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Points, TPvPointTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<TPvPointCase>& info) { return std::string(info.param.name); });

// A measured point gives the stored number itself, not one recomputed through logarithms.
TEST(PvPointTest, MeasuredPointIsBitExact)
{
    const std::vector<TPvMeasuredRow> rows = {{100, 100, 25, 0.1 + 0.2}, {200, 100, 25, 7}, {100, 200, 25, 9},
                                              {200, 200, 25, 11}};
    const TPvPointResult r = PvAtPoint(rows, 100, 100, 25);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.pv, 0.1 + 0.2);
}

} // namespace
