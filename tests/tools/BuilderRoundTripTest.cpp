// build -> export -> build gives the same stored values; the export is deterministic and ordered.
#include "BuilderTestHelpers.h"
#include "tools/CatalogueBuilder.h"
#include "tools/CatalogueExporter.h"
#include "data/CatalogueSchema.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <cstdlib>

namespace {
const QString Key = QStringLiteral("round-trip key");

class BuilderRoundTripTest : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return FDir.filePath(name); }

    void Build(const QString& csv, const QString& sdb, const QString& key = Key)
    {
        QString error;
        ASSERT_TRUE(BuildCatalogue(csv, sdb, key, &error)) << error.toStdString();
    }
    void Export(const QString& sdb, const QString& csv, const QString& key = Key)
    {
        QString error;
        ASSERT_TRUE(ExportCatalogue(sdb, csv, key, &error)) << error.toStdString();
    }

    QTemporaryDir FDir;
};

TEST_F(BuilderRoundTripTest, FixtureSurvivesBuildExportBuild)
{
    Build(GoodFixtureFolder(), Path("a.sdb"));
    Export(Path("a.sdb"), Path("a"));
    Build(Path("a"), Path("b.sdb"));
    Export(Path("b.sdb"), Path("b"));
    for (const TCatalogueTable& table : TCatalogueSchema::Tables()) {
        SCOPED_TRACE(table.Name.toStdString());
        const TStoredRows first = StoredRows(Path("a.sdb"), Key, table.Name);
        EXPECT_FALSE(first.isEmpty());
        EXPECT_TRUE(first == StoredRows(Path("b.sdb"), Key, table.Name));
        // The second export is byte for byte the first.
        EXPECT_EQ(FileBytes(Path("a/") + table.Name + ".csv"), FileBytes(Path("b/") + table.Name + ".csv"));
    }
}

TEST_F(BuilderRoundTripTest, NumbersComeBackBitForBit)
{
    // Values that a fixed number of decimals would spoil; each is compared with the C library's reading of
    // the literal, not with our own formatting.
    const char* literals[] = {"0.1", "0.30000000000000004", "1e-7", "2.5e10", "123456.789", "0.3333333333333333",
                              "6.02214076e23", "4.9e-300", "1.7976931348623157e308", "-40", "9007199254740993",
                              "1234567890123.25"};
    QString csv = "MUC_MAT_ID,MUC_FREQUENCY,MUC_REAL_PART,MUC_IMAGINARY_PART\n";
    int i = 0;
    for (const char* literal : literals)
        csv += QStringLiteral("1,%1,%2,1\n").arg(++i).arg(literal);
    WriteCsvTexts(Path("in"), {{"MU_COMPLEX", csv}});
    Build(Path("in"), Path("a.sdb"));
    Export(Path("a.sdb"), Path("out"));
    Build(Path("out"), Path("b.sdb"));
    const TStoredRows rows = StoredRows(Path("b.sdb"), Key, "MU_COMPLEX");
    ASSERT_EQ(rows.size(), int(std::size(literals)));
    for (const auto& row : rows) {
        const int index = int(row[1].Real) - 1; // MUC_FREQUENCY numbers the literals
        ASSERT_EQ(row[2].Type, SQLITE_FLOAT);
        EXPECT_EQ(row[2].Real, std::strtod(literals[index], nullptr)) << literals[index];
    }
}

TEST_F(BuilderRoundTripTest, StorageClassesAndNullsSurvive)
{
    WriteCsvTexts(Path("in"),
                  {{"PV_T", "PVT_MAT_ID,PVT_F,PVT_B,PVT_T,PVT_PV\n1,100,200,-40,5\n1,100,12.5,,7.25\n"},
                   {"CORE", "COR_ID,COR_NAME,COR_VALID,COR_LUS,COR_LUP\n7,\"a \"\"b\"\", c\",1,\"\",\n"
                            "8,E8,5,user_data,2024-05-01 12:00:00\n"}});
    Build(Path("in"), Path("a.sdb"));
    Export(Path("a.sdb"), Path("out"));
    Build(Path("out"), Path("b.sdb"));
    for (const char* table : {"PV_T", "CORE"}) {
        SCOPED_TRACE(table);
        const TStoredRows a = StoredRows(Path("a.sdb"), Key, table);
        const TStoredRows b = StoredRows(Path("b.sdb"), Key, table);
        ASSERT_EQ(a.size(), b.size());
        EXPECT_TRUE(a == b);
    }
    // Spot checks against the input: PVT_B 200 integer, 12.5 real, PVT_T NULL; COR_LUS empty text.
    const TStoredRows pv = StoredRows(Path("b.sdb"), Key, "PV_T");
    EXPECT_EQ(pv[0][2].Type, SQLITE_FLOAT);
    EXPECT_EQ(pv[0][2].Real, 12.5);
    EXPECT_EQ(pv[0][3].Type, SQLITE_NULL);
    EXPECT_EQ(pv[1][2].Type, SQLITE_INTEGER);
    EXPECT_EQ(pv[1][2].Integer, 200);
    const TStoredRows cores = StoredRows(Path("b.sdb"), Key, "CORE");
    const int lus = TCatalogueSchema::Table("CORE")->ColumnIndex("COR_LUS");
    EXPECT_EQ(cores[0][lus].Type, SQLITE_TEXT);
    EXPECT_EQ(cores[0][lus].Text, "");
    EXPECT_EQ(cores[0][1].Text, "a \"b\", c");
}

TEST_F(BuilderRoundTripTest, ExportOrdersRowsByKeyOrAllColumns)
{
    WriteCsvTexts(Path("in"),
                  {{"MATERIAL", "MAT_ID,MAT_NAME\n3,C\n1,A\n2,B\n"},
                   {"PV_T", "PVT_MAT_ID,PVT_F,PVT_B,PVT_T,PVT_PV\n2,100,100,25,9\n1,200,100,25,8\n1,100,200,25,7\n"
                            "1,100,100,25,6\n"}});
    Build(Path("in"), Path("a.sdb"));
    Export(Path("a.sdb"), Path("out"));
    const QString material = QString::fromUtf8(FileBytes(Path("out/MATERIAL.csv")));
    const QStringList lines = material.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("MAT_ID,MAT_NAME,MAT_UI_VALUE,"));
    EXPECT_TRUE(lines[1].startsWith("1,A,"));
    EXPECT_TRUE(lines[2].startsWith("2,B,"));
    EXPECT_TRUE(lines[3].startsWith("3,C,"));
    EXPECT_EQ(QString::fromUtf8(FileBytes(Path("out/PV_T.csv"))),
              "PVT_MAT_ID,PVT_F,PVT_B,PVT_T,PVT_PV\n1,100,100,25,6\n1,100,200,25,7\n1,200,100,25,8\n2,100,100,25,9\n");
    // Every table gets its file, empty ones a header only.
    EXPECT_EQ(QString::fromUtf8(FileBytes(Path("out/ETAB_T.csv"))), "ETA_MAT_ID,ETA_TEMPERATURE,ETA_ETAB_VALUE\n");
}

TEST_F(BuilderRoundTripTest, ExportRefusesAFileWithoutTheSchema)
{
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Path("other.sdb").toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE MATERIAL (MAT_ID INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    QString error;
    EXPECT_FALSE(ExportCatalogue(Path("other.sdb"), Path("out"), QString(), &error));
    EXPECT_TRUE(error.contains("MATERIAL: column MAT_NAME: missing")) << error.toStdString();
    EXPECT_TRUE(error.contains("CORE: table missing")) << error.toStdString();
    EXPECT_FALSE(ExportCatalogue(Path("none.sdb"), Path("out"), QString(), &error));
    EXPECT_TRUE(error.contains("file not found")) << error.toStdString();
}
} // namespace
