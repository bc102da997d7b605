// Bad CSV input: each fault gives an error that names the file, the line and the column, and no catalogue.
#include "BuilderTestHelpers.h"
#include "tools/CatalogueBuilder.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct TBadInput {
    const char* Name;
    QString File;       // file name inside the CSV folder
    QByteArray Content; // its bytes
    QStringList Expected;
};

void PrintTo(const TBadInput& c, std::ostream* os) { *os << c.Name; }

class BuilderErrorsTest : public ::testing::TestWithParam<TBadInput>
{
};

TEST_P(BuilderErrorsTest, ErrorNamesTheFault)
{
    const TBadInput& c = GetParam();
    QTemporaryDir dir;
    const QString csv = dir.filePath("csv");
    QDir().mkpath(csv);
    WriteFile(csv + "/" + c.File, c.Content);
    QString error;
    EXPECT_FALSE(BuildCatalogue(csv, dir.filePath("out.sdb"), "k", &error));
    for (const QString& expected : c.Expected)
        EXPECT_TRUE(error.contains(expected)) << "expected: " << expected.toStdString() << "\nerror: " << error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("out.sdb")));
}

const TBadInput BadInputs[] = {
    {"UnknownTable", "MATERIALS.csv", "MAT_ID,MAT_NAME\n1,A\n", {"MATERIALS.csv: unknown table MATERIALS"}},
    {"UnknownColumn", "MATERIAL.csv", "MAT_ID,MAT_NAME,MAT_COLOUR\n1,A,red\n",
     {"MATERIAL.csv: column MAT_COLOUR: unknown column of table MATERIAL"}},
    {"ColumnTwice", "MATERIAL.csv", "MAT_ID,MAT_NAME,mat_id\n1,A,1\n", {"MATERIAL.csv: column MAT_ID: named twice"}},
    {"RequiredColumnMissing", "CORE.csv", "COR_ID,COR_NAME\n1,E\n",
     {"CORE.csv: column COR_VALID: required column is missing"}},
    {"TooFewFields", "MATERIAL.csv", "MAT_ID,MAT_NAME,MAT_UI_VALUE\n1,A,2000\n2,B\n",
     {"MATERIAL.csv line 3: 2 fields, the header has 3"}},
    {"TooManyFields", "MATERIAL.csv", "MAT_ID,MAT_NAME\n1,A\n2,B,3\n", {"MATERIAL.csv line 3: 3 fields, the header has 2"}},
    {"LineAfterMultiLineField", "MATERIAL.csv", "MAT_ID,MAT_NAME\n1,\"A\nB\nC\"\n2\n",
     {"MATERIAL.csv line 5: 1 fields, the header has 2"}},
    {"QuoteNotClosed", "MATERIAL.csv", "MAT_ID,MAT_NAME\n1,A\n2,\"B\n", {"MATERIAL.csv line 3: quoted field is not closed"}},
    {"TextAfterQuote", "MATERIAL.csv", "MAT_ID,MAT_NAME\n1,\"A\"x\n", {"MATERIAL.csv line 2: text after the closing quote"}},
    {"NotUtf8", "MATERIAL.csv", "MAT_ID,MAT_NAME\n1,\xb5-grade\n", {"MATERIAL.csv: the file is not UTF-8 text"}},
    {"NotANumber", "MATERIAL.csv", "MAT_ID,MAT_NAME,MAT_UI_VALUE\n1,A,2000\n2,B,abc\n",
     {"MATERIAL row 2 (MAT_ID=2, MAT_NAME=B, MATERIAL.csv line 3): column MAT_UI_VALUE: 'abc' is not a number"}},
    {"DecimalComma", "MATERIAL.csv", "MAT_ID,MAT_NAME,MAT_UI_VALUE\n1,A,\"2,5\"\n",
     {"MATERIAL.csv line 2): column MAT_UI_VALUE: '2,5' is not a number"}},
    {"Infinity", "PV_T.csv", "PVT_MAT_ID,PVT_F,PVT_PV\n1,inf,3\n", {"column PVT_F: 'inf' is not a number"}},
    {"OverflowingExponent", "PV_T.csv", "PVT_MAT_ID,PVT_F,PVT_PV\n1,1e999,3\n", {"column PVT_F: '1e999' is not a number"}},
    {"NotWhole", "MATERIAL.csv", "MAT_ID,MAT_NAME,MAT_VALID\n1,A,1.5\n", {"column MAT_VALID: '1.5' is not a whole number"}},
    {"KeyNotWhole", "CORE.csv", "COR_ID,COR_NAME,COR_VALID\n1.25,E,1\n", {"column COR_ID: '1.25' is not a whole number"}},
    {"Beyond32Bit", "MATERIAL.csv", "MAT_ID,MAT_NAME,MAT_UA\n1,A,3000000000\n",
     {"column MAT_UA: '3000000000' does not fit a 32-bit integer"}},
    {"RequiredValueMissing", "MATERIAL.csv", "MAT_ID,MAT_NAME\n1,\n", {"MATERIAL.csv line 2): column MAT_NAME: a value is required"}},
    {"RequiredNumberBlank", "WIRE.csv", "WIR_AWG,WIR_SIZE,WIR_N_PRO_MM2,WIR_FCU\n20,  ,1.38,0.72\n",
     {"WIRE row 1 (WIR_AWG=20, WIRE.csv line 2): column WIR_SIZE: a value is required"}},
    {"TextTooLong", "CORE.csv", "COR_ID,COR_NAME,COR_VALID\n1,ABCDEFGHIJKLMNOPQRSTU,1\n",
     {"column COR_NAME: text of 21 characters is longer than the 20 allowed"}},
    {"RepeatedKey", "MATERIAL.csv", "MAT_ID,MAT_NAME\n1,A\n2,B\n1,C\n",
     {"MATERIAL row 3 (MAT_ID=1, MAT_NAME=C, MATERIAL.csv line 4): column MAT_ID: identifier 1 repeats that of row 1"}},
    {"BadDateTime", "CORE.csv", "COR_ID,COR_NAME,COR_VALID,COR_LUP\n1,E,5,yesterday\n",
     {"column COR_LUP: 'yesterday' is not a date and time"}},
    {"SeveralFaultsAllReported", "MATERIAL.csv", "MAT_ID,MAT_NAME,MAT_UI_VALUE\nx,A,1\n2,B,y\n",
     {"line 2): column MAT_ID: 'x' is not a number", "line 3): column MAT_UI_VALUE: 'y' is not a number"}},
};

INSTANTIATE_TEST_SUITE_P(BadCsv, BuilderErrorsTest, ::testing::ValuesIn(BadInputs),
                         [](const ::testing::TestParamInfo<TBadInput>& info) { return std::string(info.param.Name); });
} // namespace
