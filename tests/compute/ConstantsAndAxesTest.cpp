#include "compute/ComputingUnit.h"
#include <QString>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(CvnConstantsTest, PhysicalAndNumericEntries)
{
    // µ0 = 4π·10⁻⁷ H/m
    EXPECT_NEAR(CvnConstants.Mu0, 4.0 * M_PI * 1e-7, 1e-21);
    EXPECT_EQ(CvnConstants.Mu0, 1.2566370614359173e-06);
    EXPECT_EQ(CvnConstants.CopperResistivity, 1.77935e-08);
    EXPECT_EQ(CvnConstants.CopperResistivityOperating, 2.1e-08);
    EXPECT_EQ(CvnConstants.CopperResistivityNanoOhmMetre, 17.2);
    // the nΩ·m figure and the Ω·m figure describe copper within 4 % of each other
    EXPECT_NEAR(CvnConstants.CopperResistivityNanoOhmMetre * 1e-9, CvnConstants.CopperResistivity, 0.04 * 1.78e-8);
    EXPECT_EQ(CvnConstants.RatioLowerBound, 0.25);
    EXPECT_EQ(CvnConstants.RatioUpperBound, 0.75);
    EXPECT_EQ(CvnConstants.SmallFactor, 0.01);
    EXPECT_EQ(CvnConstants.DefaultTemperature, 25);
    EXPECT_EQ(CvnConstants.SweepCount, 15);
    EXPECT_EQ(CvnConstants.GroupBoxFontSize, 10);
    EXPECT_EQ(CvnConstants.DesignPixelsPerInch, 96);
    EXPECT_STREQ(CvnConstants.NoIdSentinel, "{No ID}");
    EXPECT_STREQ(CvnConstants.ListTextJoiner, " - ");
    EXPECT_STREQ(CvnConstants.ManualFileName, "Manual.pdf");
    EXPECT_EQ(CvnConstants.InvalidColor.r, 255);
    EXPECT_EQ(CvnConstants.InvalidColor.g, 98);
    EXPECT_EQ(CvnConstants.InvalidColor.b, 98);
}

TEST(CvnConstantsTest, TemperatureAndConverterTables)
{
    ASSERT_EQ(CvnConstants.TemperatureTable.size(), 2u);
    EXPECT_EQ(CvnConstants.TemperatureTable[0].value, 25);
    EXPECT_EQ(QString(CvnConstants.TemperatureTable[0].caption), QString::fromUtf8("T=25\u00b0C"));
    EXPECT_EQ(CvnConstants.TemperatureTable[1].value, 100);
    EXPECT_EQ(QString(CvnConstants.TemperatureTable[1].caption), QString::fromUtf8("T=100\u00b0C"));
    const char* const names[] = {"Sinusoidal",    "Pushpull",
                                 "Cont. flyback", "Discont. flyback",
                                 "Zero current resonant switch", "Zero voltage resonant switch"};
    ASSERT_EQ(CvnConstants.ConverterTable.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(CvnConstants.ConverterTable[i].id, i);
        EXPECT_STREQ(CvnConstants.ConverterTable[i].name, names[i]);
    }
}

TEST(SeriesPaletteTest, EntriesAndSystemColour)
{
    const auto& palette = CvnConstants.SeriesPalette;
    ASSERT_EQ(palette.size(), 39u);
    struct {
        int index, r, g, b;
    } const samples[] = {{0, 0, 0, 255},     {1, 0, 0, 0},        {10, 255, 0, 0},   {17, 255, 204, 0},
                         {29, 255, 152, 204}, {31, 255, 218, 70}, {37, 204, 244, 255}, {38, 255, 255, 255}};
    for (const auto& s : samples) {
        EXPECT_EQ(palette[s.index].r, s.r) << s.index;
        EXPECT_EQ(palette[s.index].g, s.g) << s.index;
        EXPECT_EQ(palette[s.index].b, s.b) << s.index;
    }
    for (size_t i = 0; i < palette.size(); ++i) {
        EXPECT_EQ(palette[i].systemButtonFace, i == 30) << i;
        EXPECT_TRUE(palette[i].r >= 0 && palette[i].r <= 255 && palette[i].g >= 0 && palette[i].g <= 255 &&
                    palette[i].b >= 0 && palette[i].b <= 255)
            << i;
    }
}

TEST(SeriesPaletteTest, NewSeriesCyclesThroughFirst38Entries)
{
    EXPECT_EQ(SeriesPaletteIndex(0), 0);
    EXPECT_EQ(SeriesPaletteIndex(30), 30); // the 31st series: system button face
    EXPECT_TRUE(SeriesPaletteColor(30).systemButtonFace);
    EXPECT_EQ(SeriesPaletteIndex(37), 37);
    EXPECT_EQ(SeriesPaletteIndex(38), 0); // the 39th series starts over
    EXPECT_EQ(SeriesPaletteIndex(39), 1);
    EXPECT_EQ(SeriesPaletteIndex(76), 0);
    EXPECT_EQ(SeriesPaletteIndex(-1), 37);
    for (int count = 0; count < 200; ++count) {
        EXPECT_NE(SeriesPaletteIndex(count), 38) << count; // white is never used
        EXPECT_EQ(&SeriesPaletteColor(count), &CvnConstants.SeriesPalette[SeriesPaletteIndex(count)]);
    }
}

TEST(ScaleFactorPercentTest, IntegerPercentOf96Dpi)
{
    struct {
        int dpi, percent;
    } const cases[] = {{96, 100}, {120, 125}, {144, 150}, {192, 200}, {100, 104}, {72, 75}, {95, 98}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ScaleFactorPercent(c.dpi), c.percent) << c.dpi;
}

struct TAxisCase {
    const char* label;
    double x, upper, lower;
};

// Hand values: upper = 10^trunc(log10 x + 0.99) · 1.05, lower = 10^trunc(log10 x − 0.99) · 0.95.
const TAxisCase AxisCases[] = {
    {"one", 1.0, 1.05, 0.95},          // log10 = 0: trunc(0.99) = 0 and trunc(−0.99) = 0
    {"just_below_ten", 9.9, 10.5, 0.95},
    {"just_above_ten", 10.5, 105.0, 0.95},
    {"fifty", 50.0, 105.0, 0.95},
    {"five_hundredths", 0.05, 1.05, 0.0095},
    {"one_and_a_half_milli", 0.0015, 0.105, 0.00095}, // trunc(−1.83) = −1: negative exponents round up
    {"large", 3.0e5, 1.05e6, 9.5e3},
};

class AxisDecadeTest : public ::testing::TestWithParam<TAxisCase> {};

TEST_P(AxisDecadeTest, LogAxisBounds)
{
    const TAxisCase& c = GetParam();
    EXPECT_NEAR(AxisMaxDecade(c.x), c.upper, c.upper * 1e-14);
    EXPECT_NEAR(AxisMinDecade(c.x), c.lower, c.lower * 1e-14);
    EXPECT_GT(AxisMaxDecade(c.x), c.x);
    EXPECT_LT(AxisMinDecade(c.x), c.x);
}

INSTANTIATE_TEST_SUITE_P(Values, AxisDecadeTest, ::testing::ValuesIn(AxisCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(AxisDecadeEdges, NonPositiveAndExtremeValues)
{
    for (double x : {0.0, -1.0, -1e300}) {
        EXPECT_EQ(AxisMaxDecade(x), 0.0) << x;
        EXPECT_EQ(AxisMinDecade(x), 0.0) << x;
    }
    EXPECT_EQ(AxisMaxDecade(1.0), 1.05);
    EXPECT_EQ(AxisMinDecade(0.05), 0.0095);
    // an upper bound beyond the double range stays finite
    EXPECT_EQ(AxisMaxDecade(1.7e308), std::numeric_limits<double>::max());
    EXPECT_TRUE(std::isfinite(AxisMaxDecade(1e308)));
}

} // namespace
