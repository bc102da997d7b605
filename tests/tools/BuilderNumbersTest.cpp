// Number text in catalogue CSV files: what counts as a number or a whole number, and the exported form that
// reads back as the same double.
#include "tools/CatalogueData.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

namespace {
struct TNumberCase {
    const char* Text;
    bool IsNumber;
    double Value; // expected when IsNumber
    bool IsWhole;
};

TEST(CatalogueNumbers, AcceptedAndRefusedForms)
{
    const TNumberCase cases[] = {
        {"25", true, 25, true},
        {"-40", true, -40, true},
        {"+7", true, 7, true},
        {" 12.5 ", true, 12.5, false},
        {".5", true, 0.5, false},
        {"5.", true, 5, true},
        {"25.0", true, 25, true},
        {"1e3", true, 1000, true},
        {"2.5E-3", true, 0.0025, false},
        {"0", true, 0, true},
        {"-0.0e5", true, 0, true},
        {"", false, 0, false},
        {"abc", false, 0, false},
        {"1,5", false, 0, false},
        {"1.5.2", false, 0, false},
        {"1e", false, 0, false},
        {"e5", false, 0, false},
        {".", false, 0, false},
        {"--1", false, 0, false},
        {"inf", false, 0, false},
        {"nan", false, 0, false},
        {"1e999", false, 0, false},
        {"0x10", false, 0, false},
        {"12 kHz", false, 0, false},
        {"\u0661\u0662", false, 0, false}, // Arabic-Indic digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        double v = -1;
        EXPECT_EQ(ParseCatalogueNumber(QString::fromUtf8(c.Text), &v), c.IsNumber);
        if (c.IsNumber) {
            EXPECT_EQ(v, c.Value);
        }
        qint64 i = -1;
        EXPECT_EQ(ParseCatalogueInteger(QString::fromUtf8(c.Text), &i), c.IsWhole);
        if (c.IsWhole) {
            EXPECT_EQ(double(i), c.Value);
        }
    }
    qint64 big = 0;
    EXPECT_TRUE(ParseCatalogueInteger("9223372036854775807", &big));
    EXPECT_EQ(big, std::numeric_limits<qint64>::max());
    EXPECT_FALSE(ParseCatalogueInteger("9223372036854775808", &big));
    EXPECT_FALSE(ParseCatalogueInteger("1e19", &big));
}

TEST(CatalogueNumbers, ExportedFormReadsBackExactly)
{
    // Shortest exact text: every double, read back by the C library, is the same double.
    std::mt19937_64 random(20240501);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int n = 0; n < 20000; ++n) {
        const double v = (n % 2 ? -1 : 1) * mantissa(random) * std::pow(10.0, exponent(random));
        const QString text = FormatCatalogueNumber(v);
        ASSERT_EQ(std::strtod(text.toLatin1().constData(), nullptr), v) << text.toStdString();
        double back = 0;
        ASSERT_TRUE(ParseCatalogueNumber(text, &back)) << text.toStdString();
        ASSERT_EQ(back, v);
    }
    // Plain decimals where they are short, an exponent where they are not.
    EXPECT_EQ(FormatCatalogueNumber(2300), "2300");
    EXPECT_EQ(FormatCatalogueNumber(0.1), "0.1");
    EXPECT_EQ(FormatCatalogueNumber(-40.5), "-40.5");
    EXPECT_EQ(FormatCatalogueNumber(1e-7), "0.0000001");
    EXPECT_EQ(FormatCatalogueNumber(6.02214076e23), "6.02214076e+23");
}
} // namespace
