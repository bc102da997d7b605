// A number field that shows a result with the significant digits its data carry, in the locale's separators,
// while Value keeps the exact number.
#include "controls/QelNumEdit.h"
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Swaps the process-wide default locale for the length of a scope and puts the earlier one back on
// leaving, also when a failed assertion returns early.
class TDefaultLocale
{
public:
    // FSaved is initialised before the body runs, so QLocale() still yields the old default.
    explicit TDefaultLocale(const QLocale& locale) : FSaved(QLocale()) { QLocale::setDefault(locale); }
    ~TDefaultLocale() { QLocale::setDefault(FSaved); }

private:
    QLocale FSaved;
};

TEST(NumEditSignificantDigits, ShowsTheDigitsTheDataCarry)
{
    struct TCase {
        const char* locale;
        double value;
        int significant;
        TQelNumberFormat format;
        const char* shown;
    };
    // Significant digits count from the first non-zero digit: -0.00123456 with 3 keeps 1, 2 and 3,
    // which takes five decimals. They limit decimals only, so 12345.6 with 4 becomes 12,346 and
    // not 12,350.
    const TCase table[] = {
        {"en_US", 3410.0, 4, TQelNumberFormat::Standard, "3410"},    // µi at 100 °C, formerly "3,410.00"
        {"en_US", 2250.4, 4, TQelNumberFormat::Standard, "2250"},
        {"en_US", 12345.6, 4, TQelNumberFormat::Thousands, "12,346"}, // whole-number digits stay
        {"en_US", 0.335294, 4, TQelNumberFormat::Standard, "0.3353"},
        {"en_US", 1.5, 4, TQelNumberFormat::Standard, "1.5"},         // no trailing zeros
        {"en_US", 13.2508656, 4, TQelNumberFormat::Standard, "13.25"},
        {"en_US", -0.00123456, 3, TQelNumberFormat::Standard, "-0.00123"},
        {"de_DE", 0.335294, 4, TQelNumberFormat::Standard, "0,3353"},
        {"de_DE", 37.453124, 4, TQelNumberFormat::Thousands, "37,45"},
        {"de_DE", 303056.67, 4, TQelNumberFormat::Thousands, "303.057"},
    };
    for (const TCase& c : table) {
        SCOPED_TRACE(c.shown);
        // Declared before the field, so the locale is in force when the field is built and until
        // it is destroyed.
        TDefaultLocale scope{QLocale(QString::fromLatin1(c.locale))};
        TQelNumEdit edit;
        edit.SetNumberFormat(c.format);
        edit.SetDecimals(2); // what the field would show without significant digits
        edit.SetSignificantDigits(c.significant);
        edit.SetValue(c.value);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.shown));
        // Exact comparison is intended: 2250.4 is shown as 2250 but must come back as 2250.4.
        EXPECT_EQ(edit.Value(), c.value) << "the field keeps the exact number";
    }
}

TEST(NumEditSignificantDigits, OffByDefaultAndSwitchingRedisplays)
{
    TDefaultLocale scope{QLocale(QLocale::English, QLocale::UnitedStates)};
    TQelNumEdit edit;
    edit.SetDecimals(2);
    // The value is set once, so each later change of text comes from SetSignificantDigits alone.
    edit.SetValue(3410.0);
    EXPECT_EQ(edit.text(), "3,410.00");
    edit.SetSignificantDigits(4);
    EXPECT_EQ(edit.text(), "3,410");
    // Zero switches the mode off, and the two decimals set at the start apply again.
    edit.SetSignificantDigits(0);
    EXPECT_EQ(edit.text(), "3,410.00");
}

} // namespace
