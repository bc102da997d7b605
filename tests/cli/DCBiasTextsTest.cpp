// The DC-bias texts corvana-calc keeps for a batch against the tab's own functions (DCBiasCheckWarnings,
// DCBiasGapNote, DCBiasRippleWarning: the page's texts are the reference). Numbers that show alike (three
// significant digits) share a kept text; numbers that differ in a shown digit, a rounding tie, a sign, a
// magnitude or the K-factors' range must not.
#include "cli/DCBiasTexts.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<std::string> PageWarnings(const TDCBiasChecks& checks)
{
    std::vector<std::string> texts;
    for (const QString& w : DCBiasCheckWarnings(checks))
        texts.push_back(w.toStdString());
    return texts;
}

TEST(DCBiasTexts, KeptTextsAreThePagesForEveryShownNumber)
{
    std::vector<TDCBiasChecks> table;
    // Current density around the 5 A/mm² limit, alike in three digits (12.341, 12.344), a tie of the shown
    // digits (12.35, 12.25), large and small magnitudes.
    for (const double j : {4.99, 5.0, 5.0000001, 5.004, 5.005, 12.341, 12.344, 12.35, 12.25, 999.5, 1234567.0, 5.5e-1}) {
        TDCBiasChecks c;
        c.j = j;
        table.push_back(c);
    }
    // A core gapped to the ideal gap saturating (B at the ideal gap ≥ Bs), and not; with a gap with fringe
    // flux inside and outside the fitted range, whose ends differ between cores.
    for (const double b : {389.0, 390.0, 390.04, 412.55, 1234.5, 0.0123})
        for (const double sf : {0.05, 0.0999, 0.1, 1.234, 1.2345, 3.5, 3.5001, 12.0})
            for (const double hi : {3.5, 1.55, 2.67}) {
                TDCBiasChecks c;
                c.bs = 390.0;
                c.bAtIdealGap = b;
                c.alAtIdealGap = b * 1.37;
                c.sFringe = sf;
                c.kGapMin = 0.1;
                c.kGapMax = hi;
                c.j = 5.0 + sf;
                table.push_back(c);
            }
    TDCBiasChecks noFringe;
    noFringe.j = 3.0;
    table.push_back(noFringe);

    TDCBiasTexts texts;
    int warnings = 0;
    for (int pass = 0; pass < 2; ++pass) // made, then kept
        for (const TDCBiasChecks& c : table) {
            std::vector<std::string> got{"earlier"};
            texts.AppendCheckWarnings(c, got);
            std::vector<std::string> expected{"earlier"};
            const std::vector<std::string> page = PageWarnings(c);
            expected.insert(expected.end(), page.begin(), page.end());
            ASSERT_EQ(got, expected) << "pass " << pass << " j " << c.j.value_or(-1) << " sf "
                                     << c.sFringe.value_or(-1) << " B " << c.bAtIdealGap.value_or(-1);
            EXPECT_EQ(texts.GapNote(c), DCBiasGapNote(c).toStdString());
            warnings += int(page.size());
        }
    EXPECT_GT(warnings, 2 * int(table.size())); // the table reaches the warnings, most lines more than one
}

TEST(DCBiasTexts, RippleWarningIsThePagesOrNone)
{
    TDCBiasTexts texts;
    for (int pass = 0; pass < 2; ++pass)
        for (const double peak : {389.9, 390.0, 390.4, 390.5, 391.0, 2500.25})
            for (const double deltaB : {0.0, 12.5}) {
                TDCBiasRipple r;
                r.given = true;
                r.deltaB = deltaB;
                r.bPeak = peak;
                r.bs = 390.0;
                std::vector<std::string> got;
                texts.AppendRippleWarning(r, got);
                const QString page = DCBiasRippleWarning(r);
                if (page.isEmpty())
                    EXPECT_TRUE(got.empty()) << peak;
                else
                    EXPECT_EQ(got, std::vector<std::string>{page.toStdString()}) << peak;
            }
    std::vector<std::string> none;
    texts.AppendRippleWarning(TDCBiasRipple{}, none); // no ripple given
    EXPECT_TRUE(none.empty());
}

} // namespace
