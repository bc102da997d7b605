// How the material page shows a stored catalogue number: shortest fixed-point text in the locale's separators.
#include "material/MaterialDisplayText.h"
#include <QLocale>
#include <gtest/gtest.h>

namespace {

struct TDisplayCase {
    const char* name;
    const char* stored;
    const char* shown;
};

const TDisplayCase DisplayCases[] = {
    {"WholeFloat", "2300.0", "2300"}, {"Zero", "0", "0"},        {"ZeroFloat", "0.0", "0"},
    {"Fraction", "3.5", "3.5"},       {"Large", "100000.0", "100000"}, {"Small", "4.5e-06", "0.0000045"},
    {"Negative", "-0.5", "-0.5"},     {"Empty", "", ""},         {"Text", "n/a", "n/a"},
};

class TMaterialDisplayTextTest : public ::testing::TestWithParam<TDisplayCase>
{
};

TEST_P(TMaterialDisplayTextTest, ShortestLocaleText)
{
    EXPECT_EQ(MaterialDisplayText(QString::fromLatin1(GetParam().stored)), QString::fromLatin1(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Values, TMaterialDisplayTextTest, ::testing::ValuesIn(DisplayCases),
                         [](const ::testing::TestParamInfo<TDisplayCase>& info) { return std::string(info.param.name); });

TEST(MaterialDisplayTextCommaLocaleTest, UsesLocaleDecimalSeparator)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(MaterialDisplayText("3.5"), QString("3,5"));
    EXPECT_EQ(MaterialDisplayText("4850.0"), QString("4850")); // no group separator
    QLocale::setDefault(previous);
}

} // namespace
