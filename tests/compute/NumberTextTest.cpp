#include "compute/NumberText.h"
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Replaces whatever gtest would reject in a test name by an underscore. Labels that differ only in
// such characters become equal, so they must also differ in letters or digits.
QString NameFromText(const char* label)
{
    std::string name;
    // isalnum is undefined for negative values, which a plain char above 127 can have, hence the
    // cast to unsigned char.
    for (const char* p = label; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return QString::fromStdString(name);
}

// ParseDecimal: the expected values are C++ literals, converted by the compiler.
struct TParseCase {
    const char* label;
    // Read as UTF-8, so letters outside ASCII are written as escaped bytes.
    const char* text;
    double expected;
};

// Text that is not a number as a whole gives 0, so the caller cannot tell it from a real zero.
// Only the first comma turns into a point: "1,234,5" becomes "1.234,5", which is no number.
// Overflow also gives 0, except for the 15-digit form of the largest double, which the writer
// itself produces.
const TParseCase ParseCases[] = {
    {"comma_with_blanks", " 3,5 ", 3.5},
    {"only_first_comma_becomes_point", "1,234,5", 0.0},
    {"point_and_comma", "1.234,5", 0.0},
    {"empty", "", 0.0},
    {"blanks_only", "   ", 0.0},
    {"exponent", "2e3", 2000.0},
    {"exponent_upper_negative", "1.5E-3", 1.5e-3},
    {"comma_with_exponent", "2,5e2", 250.0},
    {"plain_point", "62.5", 62.5},
    {"negative", "-0.75", -0.75},
    {"leading_plus", "+2.25", 2.25},
    {"two_signs", "+-5", 0.0},
    {"sign_only", "-", 0.0},
    {"leading_point", ".5", 0.5},
    {"trailing_point", "7.", 7.0},
    {"tabs_and_newline", "\t7\n", 7.0},
    {"unit_left_over", "3.5 mm", 0.0},
    {"inner_blank", "1 000", 0.0},
    {"letters", "abc", 0.0},
    {"trailing_letters", "12abc", 0.0},
    {"dangling_exponent", "1e", 0.0},
    {"infinity_word", "inf", 0.0},
    {"nan_word", "nan", 0.0},
    {"hex", "0x10", 0.0},
    {"overflow", "1e400", 0.0},
    {"underflow", "1e-400", 0.0},
    // 1.7976931348623157e308 (the largest double) written with 15 significant digits lies above it
    {"largest_double_in_15_digits", "1.79769313486232E308", std::numeric_limits<double>::max()},
    {"largest_double_negative", "-1.79769313486232e308", -std::numeric_limits<double>::max()},
    {"largest_double_comma", "1,79769313486232E308", std::numeric_limits<double>::max()},
    {"beyond_largest_double_text", "1.79769313486233E308", 0.0},
    {"small_comma", "0,001", 0.001},
    {"integer", "2000", 2000.0},
    {"greek_letter_left_over", "2\xce\xbc", 0.0},
};

class ParseDecimalTest : public ::testing::TestWithParam<TParseCase> {};

TEST_P(ParseDecimalTest, ConvertsCatalogueText)
{
    const TParseCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    // The comparison is exact, so the conversion has to find the same nearest double as the
    // compiler does for the literal. Both entry points must agree on each text.
    EXPECT_EQ(ParseDecimal(text), c.expected) << "text: [" << c.text << "]";
    EXPECT_EQ(ParseDecimalText(text), c.expected) << "text: [" << c.text << "]";
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseDecimalTest, ::testing::ValuesIn(ParseCases),
                         [](const ::testing::TestParamInfo<TParseCase>& info) {
                             return NameFromText(info.param.label).toStdString();
                         });

TEST(ParseDecimalNullText, NullStringReadsAsZero)
{
    // A default-constructed QString is null, a state Qt keeps apart from the empty text in the
    // table.
    EXPECT_EQ(ParseDecimal(QString()), 0.0);
}

// FloatToDotStr: Delphi-style general format, 15 significant digits.
struct TDotStrCase {
    const char* label;
    double value;
    const char* expected;
};

// Fixed notation covers 0.0001 up to 1e14; 0.00001 and 1e15 already take an exponent, written
// without plus sign or padding zeros. 123456789012345678 is cut after 15 digits, and the following
// 678 rounds the last one up to 1.23456789012346E17.
const TDotStrCase DotStrCases[] = {
    {"tenth", 0.1, "0.1"},
    {"one_decimal", 62.5, "62.5"},
    {"integral", 25.0, "25"},
    {"negative", -3.75, "-3.75"},
    {"zero", 0.0, "0"},
    {"negative_zero", -0.0, "0"},
    {"third_15_digits", 1.0 / 3.0, "0.333333333333333"},
    {"two_thirds_rounded", 2.0 / 3.0, "0.666666666666667"},
    {"tiny_exponent", 1e-20, "1E-20"},
    {"large_exponent", 1e15, "1E15"},
    {"largest_fixed", 1e14, "100000000000000"},
    {"fixed_down_to_1e_4", 0.0001, "0.0001"},
    {"exponent_below_1e_4", 0.00001, "1E-5"},
    {"mantissa_with_exponent", 1.5e-7, "1.5E-7"},
    {"rounded_mantissa", 123456789012345678.0, "1.23456789012346E17"},
    {"three_digit_exponent", 1e100, "1E100"},
    {"negative_exponent_form", -2.5e-9, "-2.5E-9"},
    {"mu0", 1.2566370614359173e-06, "1.25663706143592E-6"},
    {"fifteen_digits_kept", 123456.789012345, "123456.789012345"},
    {"nan", std::numeric_limits<double>::quiet_NaN(), "NAN"},
    {"infinity", std::numeric_limits<double>::infinity(), "INF"},
    {"negative_infinity", -std::numeric_limits<double>::infinity(), "-INF"},
};

class FloatToDotStrTest : public ::testing::TestWithParam<TDotStrCase> {};

TEST_P(FloatToDotStrTest, WritesGeneralFormWithPoint)
{
    const TDotStrCase& c = GetParam();
    EXPECT_EQ(FloatToDotStr(c.value).toStdString(), std::string(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatToDotStrTest, ::testing::ValuesIn(DotStrCases),
                         [](const ::testing::TestParamInfo<TDotStrCase>& info) {
                             return NameFromText(info.param.label).toStdString();
                         });

TEST(FloatToDotStrRoundTrip, ParseDecimalReadsBackToFifteenDigits)
{
    const double values[] = {0.1,     62.5,   1e-20,   1e15,   -3.75,  2.0 / 3.0, 1234.5678,
                             6.02e23, 9.1e-31, 299792458, 1e-300, 1.7e308, 0.0001,   0.00001};
    for (double v : values) {
        const double back = ParseDecimal(FloatToDotStr(v));
        // Half a unit in the 15th digit is at most 5e-15 of the value, reached when the mantissa
        // is close to 1.
        EXPECT_NEAR(back, v, std::fabs(v) * 5e-15) << FloatToDotStr(v).toStdString();
    }
}

// The largest finite doubles: 1.7976931348623157e308 and its neighbours below down to about
// 1.797693134862315e308 (1.7976931348623153e308 is two steps below the largest) all round to the 15 digits
// 1.79769313486232, a text above the double range; it must read back as the largest double (never 0) and
// write again as the same text.
TEST(FloatToDotStrRoundTrip, LargestDoublesReadBackAsLargest)
{
    const double largest = std::numeric_limits<double>::max();
    const double below = std::nextafter(largest, 0.0);
    // The largest double and its next two neighbours below, plus the first two of them with a
    // negative sign.
    const double values[] = {largest, below, std::nextafter(below, 0.0), -largest, -below};
    for (double v : values) {
        const QString text = FloatToDotStr(v);
        EXPECT_EQ(text.toStdString(), v < 0 ? "-1.79769313486232E308" : "1.79769313486232E308");
        const double back = ParseDecimal(text);
        // The neighbours come back as the largest double and not as themselves; what the round
        // trip keeps is the text, which the next check confirms.
        EXPECT_EQ(back, std::copysign(largest, v)) << text.toStdString();
        EXPECT_EQ(FloatToDotStr(back), text);
    }
    // just below the first value rounding up to that text: 1.79769313486231E308 reads back as itself
    EXPECT_EQ(ParseDecimal(FloatToDotStr(1.797693134862314e308)), 1.79769313486231e308);
}

// RoundHalfEven, expectations from the exact decimal expansion of each double.
struct TRoundCase {
    const char* label;
    double value;
    // Counts places after the point; a negative count rounds in front of it, −2 to hundreds.
    int decimals;
    double expected;
};

// Scaling by a power of ten before rounding would break some rows: 2.675 is stored slightly low,
// but times 100 it becomes exactly 267.5 in double, which would round to 2.68 instead of 2.67. In
// front of the point the fraction still counts: 250.4 lies above the tie at 250 and goes to 300.
// INT_MIN is listed because it cannot be negated within an int.
const TRoundCase RoundCases[] = {
    // exact binary ties go to the even neighbour
    {"tie_0_125_down", 0.125, 2, 0.12},
    {"tie_0_375_up", 0.375, 2, 0.38},
    {"tie_1_125", 1.125, 2, 1.12},
    {"tie_2_5_to_2", 2.5, 0, 2.0},
    {"tie_3_5_to_4", 3.5, 0, 4.0},
    {"tie_0_5_to_0", 0.5, 0, 0.0},
    {"tie_1_5_to_2", 1.5, 0, 2.0},
    {"tie_negative_2_5", -2.5, 0, -2.0},
    {"tie_negative_0_125", -0.125, 2, -0.12},
    {"tie_0_3125_three", 0.3125, 3, 0.312},
    {"tie_negative_0_0625", -0.0625, 3, -0.062},
    // decimal ties that are not binary ties: the stored value decides
    {"stored_below_0_285", 0.285, 2, 0.28},       // 0.28499999999999997557…
    {"stored_below_1_005", 1.005, 2, 1.0},        // 1.00499999999999989342…
    {"stored_below_2_675", 2.675, 2, 2.67},       // 2.67499999999999982236…
    {"stored_below_0_615", 0.615, 2, 0.61},       // 0.61499999999999999112…
    {"stored_below_8_325", 8.325, 2, 8.32},       // 8.32499999999999928946…
    {"stored_below_0_045", 0.045, 2, 0.04},       // 0.04499999999999999833…
    {"stored_above_2_345", 2.345, 2, 2.35},       // 2.34500000000000019540…
    {"stored_above_1_5e_6", 1.5e-6, 6, 2e-6},     // 1.50000000000000003800…e-6
    {"stored_below_5e_7", 5e-7, 6, 0.0},          // 4.99999999999999977374…e-7
    {"plain_round_up", 123.456, 1, 123.5},
    {"plain_round", 1234.5678, 3, 1234.568},
    {"already_rounded", 0.25, 4, 0.25},
    {"many_decimals_keep_value", 0.1, 20, 0.1},
    {"one_ulp_above_one", 1.0000000000000002, 15, 1.0},
    {"below_resolution", 1e-30, 20, 0.0},
    {"huge_value_many_decimals", 1.7976931348623157e308, 2, 1.7976931348623157e308},
    {"decimals_beyond_any_expansion", 0.1, 5000, 0.1},
    // negative decimals round to tens, hundreds, …
    {"tens_down", 123.456, -1, 120.0},
    {"hundreds_tie_even_down", 1250.0, -2, 1200.0},
    {"hundreds_tie_even_up", 1350.0, -2, 1400.0},
    {"hundreds_above_tie", 1250.0001, -2, 1300.0},
    {"hundreds_fraction_decides", 250.4, -2, 300.0},
    {"hundreds_below_tie", 149.9, -2, 100.0},
    {"hundreds_tie_from_150", 150.0, -2, 200.0},
    {"tens_tie_to_zero", 5.0, -1, 0.0},
    {"tens_tie_to_twenty", 15.0, -1, 20.0},
    {"tens_small_value", 4.0, -1, 0.0},
    {"carry_into_new_digit", 99999.0, -3, 100000.0},
    {"negative_hundreds", -1250.0, -2, -1200.0},
    {"decade_of_1e308", 9e307, -308, 1e308},
    {"far_negative_decimals", 1e300, -400, 0.0},
    {"int_min_decimals", 12345.0, std::numeric_limits<int>::min(), 0.0},
    {"int_max_decimals", 0.3, std::numeric_limits<int>::max(), 0.3},
};

class RoundHalfEvenTest : public ::testing::TestWithParam<TRoundCase> {};

TEST_P(RoundHalfEvenTest, RoundsExactBinaryValue)
{
    const TRoundCase& c = GetParam();
    const double r = RoundHalfEven(c.value, c.decimals);
    EXPECT_EQ(r, c.expected) << "value " << c.value << " decimals " << c.decimals;
    // −0 and 0 compare equal, so the check above cannot see the sign and it has to be tested
    // separately.
    EXPECT_FALSE(std::signbit(r) && r == 0.0) << "a zero result is shown as 0, not -0";
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundHalfEvenTest, ::testing::ValuesIn(RoundCases),
                         [](const ::testing::TestParamInfo<TRoundCase>& info) {
                             return NameFromText(info.param.label).toStdString();
                         });

TEST(RoundHalfEvenSpecial, NonFiniteValuesPassThrough)
{
    const double inf = std::numeric_limits<double>::infinity();
    // NaN is unequal even to itself, so EXPECT_EQ would fail on the right result.
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::numeric_limits<double>::quiet_NaN(), 2)));
    EXPECT_EQ(RoundHalfEven(inf, 2), inf);
    EXPECT_EQ(RoundHalfEven(-inf, -3), -inf);
}

TEST(RoundHalfEvenSpecial, NegativeZeroResultBecomesZero)
{
    // Rounding a small negative number would naturally leave −0; the sign has to be dropped, also
    // when the input is −0 itself.
    const double r = RoundHalfEven(-0.001, 2);
    EXPECT_EQ(r, 0.0);
    EXPECT_FALSE(std::signbit(r));
    EXPECT_FALSE(std::signbit(RoundHalfEven(-0.0, 3)));
}

// Reference: glibc's printf("%.*f") rounds the exact binary value to nearest, ties to even, and strtod reads
// the text back to the nearest double; both run in the "C" locale here. Inputs cover exact binary ties
// (k/16, k/1024), values one ulp either side of them and ordinary decimals.
TEST(RoundHalfEvenReference, AgreesWithCorrectlyRoundedPrintf)
{
    std::vector<double> values;
    // Yields ties at several depths: k = 1 gives 1/16 = 0.0625, which lies halfway between 0.062
    // and 0.063 at three decimals and goes to the even 0.062.
    for (int k = -400; k <= 400; ++k) {
        const double tie16 = k / 16.0;
        const double tie1024 = k / 1024.0;
        // nextafter gives the closest doubles above and below the tie, which must round away from
        // it in their own direction however small the distance is.
        values.insert(values.end(), {tie16, tie1024, std::nextafter(tie16, 1e9), std::nextafter(tie16, -1e9),
                                     k * 0.001, k * 0.0137 + 0.005, k * 12.345});
    }
    int compared = 0;
    char buf[512];
    for (double v : values) {
        for (int decimals = 0; decimals <= 6; ++decimals) {
            std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
            // strtod turns "-0.00" into −0; adding 0.0 makes it +0, the zero that RoundHalfEven
            // returns.
            const double expected = std::strtod(buf, nullptr) + 0.0;
            // ASSERT stops at the first mismatch, which keeps one systematic error from filling
            // the log with thousands of lines.
            ASSERT_EQ(RoundHalfEven(v, decimals), expected) << "value " << v << " decimals " << decimals;
            ++compared;
        }
    }
    // 801 values of k, seven numbers for each and seven decimal counts make 39249 comparisons. The
    // count fails if a changed loop silently covers less.
    EXPECT_EQ(compared, 801 * 7 * 7);
}

// A comma-decimal C locale for the duration of one test. Uses an installed German locale, or compiles one
// into a temporary folder with localedef when the system has the locale sources but no compiled locale.
class TCommaLocale
{
public:
    // Tries the installed locales first and builds one only if none writes a comma. Failure at any
    // step just leaves FActive false, so the caller has to ask Active() before relying on the
    // locale.
    TCommaLocale()
    {
        // A null name only queries the locale. The returned text may be overwritten by a later
        // setlocale call, so it is copied into FSaved before anything is switched.
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        FSaved = current ? current : "C";
        FSavedLocPath = qgetenv("LOCPATH");
        // qgetenv returns an empty value both for an unset and for an empty variable, so whether
        // LOCPATH existed is stored separately.
        FHadLocPath = qEnvironmentVariableIsSet("LOCPATH");
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"})
            if (TrySet(name))
                return;
        const QString localedef = QStandardPaths::findExecutable("localedef");
        if (localedef.isEmpty() || !FDir.isValid())
            return;
        QProcess process;
        process.start(localedef, {"-i", "de_DE", "-f", "UTF-8", FDir.path() + "/de_DE.UTF-8"});
        // waitForFinished also returns false when the process could not be started or needs more
        // than a minute, so these cases end here too.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return;
        // glibc looks for locales in LOCPATH, so it has to point to the new folder before
        // setlocale is tried again. If that fails as well, the variable is put back at once.
        qputenv("LOCPATH", QFile::encodeName(FDir.path()));
        if (!TrySet("de_DE.UTF-8"))
            RestoreLocPath();
    }
    ~TCommaLocale()
    {
        // FDir deletes its folder only after this body has run, so the process has left the
        // compiled locale before its files disappear.
        std::setlocale(LC_NUMERIC, FSaved.c_str());
        RestoreLocPath();
    }
    bool Active() const { return FActive; }

private:
    bool TrySet(const char* name)
    {
        // A failed setlocale leaves the current locale as it was, so nothing has to be undone on
        // this path.
        if (!std::setlocale(LC_NUMERIC, name))
            return false;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 0.5);
        // An accepted name does not prove that a comma is used, so a number is printed and
        // compared. If it shows another separator, the saved locale is set again.
        FActive = std::strcmp(buf, "0,5") == 0;
        if (!FActive)
            std::setlocale(LC_NUMERIC, FSaved.c_str());
        return FActive;
    }
    void RestoreLocPath()
    {
        // A variable that did not exist before is removed rather than set to empty, since the two
        // are different states.
        if (FHadLocPath)
            qputenv("LOCPATH", FSavedLocPath);
        else
            qunsetenv("LOCPATH");
    }
    std::string FSaved;
    QByteArray FSavedLocPath;
    bool FHadLocPath = false;
    bool FActive = false;
    QTemporaryDir FDir;
};

TEST(NumberTextUnderCommaLocale, PointSeparatorWhateverTheLocale)
{
    TCommaLocale locale;
    // The skip returns from the test, and the destructor of locale still runs.
    if (!locale.Active())
        GTEST_SKIP() << "no comma-decimal C locale available";
    // Qt keeps its default locale apart from the C locale, so both are switched to German, and
    // this one has to be saved and restored by hand.
    const QLocale savedQLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The tables are looped over here because the parametrised tests run outside the lifetime of
    // locale. The checks are EXPECT and not ASSERT: an early return would skip the last line and
    // leave German as Qt's default for later tests.
    for (const TDotStrCase& c : DotStrCases)
        EXPECT_EQ(FloatToDotStr(c.value).toStdString(), std::string(c.expected)) << c.label;
    for (const TParseCase& c : ParseCases)
        EXPECT_EQ(ParseDecimal(QString::fromUtf8(c.text)), c.expected) << c.label;
    for (const TRoundCase& c : RoundCases)
        EXPECT_EQ(RoundHalfEven(c.value, c.decimals), c.expected) << c.label;
    QLocale::setDefault(savedQLocale);
}

} // namespace

// RoundHalfEven's exact binary arithmetic against its rounding through the decimal text (RoundHalfEvenByText,
// std::to_chars' correctly rounded fixed notation read back: the way the shown values were always rounded,
// the reference here) and SignificantDecimals against SignificantDecimalsByText. The table: exact binary ties
// k/2^n and their neighbours one ulp either side, decimal values that are nearly ties (x.xx5), products
// |value|·10^d on both sides of 2^52 where the binary arithmetic hands over to the text, negative values, tiny
// and huge magnitudes, subnormals, and pseudo-random doubles of every exponent; decimals -2 to 25.
TEST(RoundHalfEvenReference, BinaryArithmeticAgreesWithDecimalText)
{
    std::vector<double> values;
    for (int k = -2000; k <= 2000; ++k) {
        for (const double tie : {k / 2.0, k / 16.0, k / 1024.0, k / 65536.0, k * 0.005, k * 0.0005 + 1e-3})
            values.insert(values.end(), {tie, std::nextafter(tie, 1e300), std::nextafter(tie, -1e300)});
        values.push_back(k * 1.23456789e-7);
        values.push_back(k * 98765.4321);
    }
    for (int d = 0; d <= 22; ++d) // around |value|·10^d = 2^52, and half-way values just below it
        for (const double p : {0x1p52, 0x1p52 - 0.5, 0x1p52 - 1.5, 0x1p51 + 0.5, 0x1p53}) {
            const double v = p / std::pow(10.0, d);
            values.insert(values.end(), {v, std::nextafter(v, 0.0), std::nextafter(v, 1e300), -v});
        }
    values.insert(values.end(), {0x1p-900, std::nextafter(0x1p-900, 0.0), 5e-324, -5e-324, 2.2250738585072014e-308,
                                 1e-300, 1e300, 1.7976931348623157e308, -1.7976931348623157e308, 0.0, -0.0});
    std::mt19937_64 random(38);
    for (int i = 0; i < 20000; ++i) {
        double v = 0;
        const uint64_t bits = random();
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v))
            values.push_back(v);
        // and values of the magnitudes results have (1e-6 … 1e6)
        values.push_back(std::ldexp(double(random() >> 11) / 0x1p53, int(random() % 41) - 20) * (i % 2 ? 1 : -1));
    }
    int compared = 0;
    for (const double v : values) {
        for (int decimals = -2; decimals <= 25; ++decimals) {
            const double fast = RoundHalfEven(v, decimals);
            const double text = RoundHalfEvenByText(v, decimals);
            ASSERT_EQ(std::memcmp(&fast, &text, sizeof fast), 0)
                << std::hexfloat << "value " << v << " decimals " << decimals << ": " << fast << " against " << text;
            ++compared;
        }
        for (int significant = 1; significant <= 17; ++significant)
            ASSERT_EQ(SignificantDecimals(v, significant), SignificantDecimalsByText(v, significant))
                << std::hexfloat << "value " << v << " at " << significant;
    }
    EXPECT_GT(compared, 1000000);
}

// AppendFloatToDotStr from the shortest digits against its general form with precision 15
// (AppendFloatToDotStrByPrecision: the form FloatToDotStr always wrote, the reference here) on a table: powers
// of ten and their neighbours over the whole range (the switches to exponent form below 1e-4 and from 1e15),
// values with 15, 16 and 17 shortest digits, sums such as 0.1 + 0.2, rounded results as a batch writes them,
// subnormals, the largest doubles and pseudo-random doubles of every exponent, each positive and negative.
TEST(FloatToDotStrReference, ShortestDigitsWriteThePrecisionForm)
{
    std::vector<double> values = {0.1 + 0.2, 123456789012345.0, 1234567890123456.0, 999999999999999.0,
                                  999999999999999.4, 999999999999999.6, 0.000099999999999999999, 0.0001,
                                  5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 1.0 / 3.0, 2.0 / 3.0};
    for (int e = -323; e <= 308; ++e) {
        const double p = std::pow(10.0, e);
        values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 1e308), 1.5 * p, 9.99 * p});
    }
    for (int k = 0; k <= 20000; ++k)
        for (const int decimals : {0, 1, 2, 3, 4, 6})
            values.push_back(RoundHalfEven(k * 0.0173205 - 150.0, decimals));
    std::mt19937_64 random(15);
    for (int i = 0; i < 50000; ++i) {
        double v = 0;
        const uint64_t bits = random();
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
    }
    int shortForms = 0;
    for (const double magnitude : values)
        for (const double v : {magnitude, -magnitude}) {
            std::string fast, reference;
            AppendFloatToDotStr(fast, v);
            AppendFloatToDotStrByPrecision(reference, v);
            ASSERT_EQ(fast, reference) << std::hexfloat << v;
            shortForms += reference.size() < 12;
        }
    EXPECT_GT(shortForms, 100000); // the table reaches the short forms a batch writes
}
