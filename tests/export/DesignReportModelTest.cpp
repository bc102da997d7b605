#include "export/DesignReport.h"
#include <QFile>
#include <QTemporaryDir>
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

// FIPS 180-2, appendix B.1 and B.2: the SHA-256 of "abc" and of the empty message.
TEST(DesignReportModel, CatalogueHashIsTheFilesSha256)
{
    QTemporaryDir tmp;
    QFile abc(tmp.filePath("abc"));
    ASSERT_TRUE(abc.open(QIODevice::WriteOnly));
    abc.write("abc");
    abc.close();
    EXPECT_EQ(FileSha256(abc.fileName()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    QFile empty(tmp.filePath("empty"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(FileSha256(empty.fileName()), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_TRUE(FileSha256(tmp.filePath("missing")).isEmpty());
}

} // namespace
