#include "export/DesignReport.h"
#include <gtest/gtest.h>

namespace {

// Captions as the tabs write them, split as the report prints them.
TEST(DesignReportModel, CaptionSplitsIntoLabelAndUnit)
{
    struct TCase {
        const char* caption;
        const char* label;
        const char* unit;
    };
    const TCase cases[] = {
        {"L [mH]", "L", "mH"},
        {"L(Idc) [mH]", "L(Idc)", "mH"},            // round brackets belong to the name
        {"J [A/mm²]", "J", "A/mm²"},
        {"d1 [mm] (AWG)", "d1 (AWG)", "mm"},        // the unit stands inside the caption
        {"µe (T)", "µe (T)", ""},
        {"N ", "N", ""},
        {"&Number of turns:", "Number of turns", ""}, // mnemonic marker and colon dropped
        {"Rdc [Ω]:", "Rdc", "Ω"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.caption);
        const TReportRow row = SplitCaption(QString::fromUtf8(c.caption));
        EXPECT_EQ(row.label, QString::fromUtf8(c.label));
        EXPECT_EQ(row.unit, QString::fromUtf8(c.unit));
    }
}

} // namespace
