// The K-factors' fitted gaps (COR_SMIN, COR_SMAX): read with the core, copied with the K-factors into a user core
// of one core, and missing from a catalogue written before the columns were added, which still opens and reads
// (its K-factors then hold for the general 0.1 to 3.5 mm).
#include "BuildSettings.h"
#include "data/CatalogueLists.h"
#include "data/CatalogueSchema.h"
#include "data/CvnStatement.h"
#include "data/SchemaObjects.h"
#include "data/UserCores.h"
#include "data/uDataModule.h"
#include "compute/PlatformSeams.h"
#include "design/AlValueDesign.h"
#include "support/CatalogueEngine.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace {

// E 20/10/6 with K-factors fitted over 0.1 to 1.55 mm, ETD 34 over 0.1 to 2.67 mm, and a row without K-factors.
const QMap<QString, QString> Tables{
    {"CORE", "COR_ID,COR_NAME,COR_AE,COR_LE,COR_VE,COR_AMIN,COR_AN,COR_LN,COR_K1,COR_K2,COR_VALID,COR_SMIN,COR_SMAX\n"
             "1,E 20/10/6,32,46,1490,31,30,38,120,-0.75,1,0.1,1.55\n"
             "2,ETD 34,97.1,78.6,7640,91.6,120,60,200,-0.7,1,0.1,2.67\n"
             "3,R 10/6/4,7,24,168,7,,,,,1,,\n"},
    {"MATERIAL", "MAT_ID,MAT_NAME,MAT_VALID\n1,QA1,1\n"}};

// The CORE table rebuilt as catalogues written before the fitted gaps held it: the same CREATE text less the
// two columns, its rows and indexes kept.
void MakeLegacy(const QString& path)
{
    const TCatalogueTable* core = TCatalogueSchema::Table(QStringLiteral("CORE"));
    ASSERT_NE(core, nullptr);
    const QString legacy = core->LegacyCreateStatement();
    ASSERT_FALSE(legacy.isEmpty());
    ASSERT_FALSE(legacy.contains(QStringLiteral("COR_SMIN")));
    QStringList columns;
    for (const TCatalogueColumn& c : core->Columns)
        if (!c.Later)
            columns << c.Name;
    QString sql = QStringLiteral("CREATE TEMP TABLE OLD_CORE AS SELECT %1 FROM CORE;").arg(columns.join(", "));
    for (const TCatalogueIndex& i : TCatalogueSchema::Indexes())
        if (i.Table == QLatin1String("CORE"))
            sql += QStringLiteral("DROP INDEX %1;").arg(i.Name);
    sql += QStringLiteral("DROP TABLE CORE;") + legacy + ';' +
           QStringLiteral("INSERT INTO CORE SELECT * FROM OLD_CORE;");
    for (const TCatalogueIndex& i : TCatalogueSchema::Indexes())
        if (i.Table == QLatin1String("CORE"))
            sql += i.CreateStatement() + ';';
    RunOnCatalogueFile(path, true, sql);
}

class KFactorGapColumns : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessagePresenter([this](const TMessageRequest& r) {
            Messages.push_back(r.text);
            return mrOk;
        });
    }
    void TearDown() override { SetMessagePresenter(nullptr); }
    QStringList Messages;
};

const TCoreData* Named(const std::vector<TCoreData>& cores, const QString& name)
{
    for (const TCoreData& c : cores)
        if (c.name == name)
            return &c;
    return nullptr;
}
} // namespace

TEST_F(KFactorGapColumns, ReadWithTheCoreAndCopiedIntoAUserCoreOfOneCore)
{
    TFixtureFolder folder(Tables);
    TDm dm(folder.Path());
    ASSERT_TRUE(dm.Connected()) << Messages.join('\n').toStdString();
    EXPECT_TRUE(CatalogueHasColumn(dm.conCvn, "CORE", "COR_SMAX"));
    const std::vector<TCoreData> cores = ReadCores(dm.conCvn);
    const TCoreData* e20 = Named(cores, "E 20/10/6");
    ASSERT_NE(e20, nullptr);
    EXPECT_DOUBLE_EQ(Value(e20->kGapMin), 0.1);
    EXPECT_DOUBLE_EQ(Value(e20->kGapMax), 1.55);
    EXPECT_DOUBLE_EQ(KFactorGapRangeOf(e20).hi, 1.55);
    EXPECT_DOUBLE_EQ(KFactorGapRangeOf(Named(cores, "ETD 34")).hi, 2.67);
    // No K-factors, no range: the general one stands.
    const TCoreData* ring = Named(cores, "R 10/6/4");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->kGapMax.has_value());
    EXPECT_DOUBLE_EQ(KFactorGapRangeOf(ring).hi, KFactorMaxGap);

    // One core is the source itself: its K-factors and their gaps stay; a stack of two has neither.
    const TAssembledCore one = InsertAssembledCore(dm, {1, 32, 31, 46, 30, 38, 46, 0.5}, 1);
    const TAssembledCore two = InsertAssembledCore(dm, {1, 32, 31, 46, 30, 38, 46, 0.5}, 2);
    const std::vector<TCoreData> after = ReadCores(dm.conCvn);
    const TCoreData* single = Named(after, one.name);
    const TCoreData* stack = Named(after, two.name);
    ASSERT_NE(single, nullptr);
    ASSERT_NE(stack, nullptr);
    EXPECT_DOUBLE_EQ(Value(single->k1), 120.0);
    EXPECT_DOUBLE_EQ(Value(single->kGapMax), 1.55);
    EXPECT_FALSE(stack->k1.has_value());
    EXPECT_FALSE(stack->kGapMin.has_value());
    EXPECT_FALSE(stack->kGapMax.has_value());

    // K-factors typed over the copied ones were fitted over gaps nobody knows: the copied range goes; other edits
    // keep it.
    UpdateUserCoreRow(dm, one.id, {{QStringLiteral("COR_AE"), 33.0}});
    EXPECT_DOUBLE_EQ(Value(Named(ReadCores(dm.conCvn), one.name)->kGapMax), 1.55);
    UpdateUserCoreRow(dm, one.id, {{QStringLiteral("COR_K1"), 150.0}});
    const std::vector<TCoreData> afterTyping = ReadCores(dm.conCvn);
    const TCoreData* typed = Named(afterTyping, one.name);
    ASSERT_NE(typed, nullptr);
    EXPECT_DOUBLE_EQ(Value(typed->k1), 150.0);
    EXPECT_FALSE(typed->kGapMin.has_value());
    EXPECT_FALSE(typed->kGapMax.has_value());
}

TEST_F(KFactorGapColumns, ACatalogueWithoutTheColumnsOpensAndTakesTheGeneralRange)
{
    TFixtureFolder folder(Tables);
    MakeLegacy(folder.CataloguePath());
    TDm dm(folder.Path());
    ASSERT_TRUE(dm.Connected()) << Messages.join('\n').toStdString();
    EXPECT_FALSE(CatalogueHasColumn(dm.conCvn, "CORE", "COR_SMIN"));
    const std::vector<TCoreData> cores = ReadCores(dm.conCvn);
    const TCoreData* e20 = Named(cores, "E 20/10/6");
    ASSERT_NE(e20, nullptr);
    EXPECT_DOUBLE_EQ(Value(e20->k1), 120.0); // the rest of the row reads as before
    EXPECT_DOUBLE_EQ(Value(e20->ae), 32.0);
    EXPECT_FALSE(e20->kGapMin.has_value());
    const TKFactorGapRange range = KFactorGapRangeOf(e20);
    EXPECT_DOUBLE_EQ(range.lo, 0.1);
    EXPECT_DOUBLE_EQ(range.hi, 3.5);
    EXPECT_EQ(ReadCoresNamed(dm.conCvn, "ETD 34").size(), 1u);
    // A user core is written into the older table without the columns.
    const TAssembledCore one = InsertAssembledCore(dm, {1, 32, 31, 46, 30, 38, 46, 0.5}, 1);
    EXPECT_NE(Named(ReadCores(dm.conCvn), one.name), nullptr);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// The older form is accepted for the table with later columns only, and only as a whole: a CORE table that lacks
// one of the two is neither form and is refused.
TEST(KFactorGapSchema, OnlyTheWholeOlderFormIsAccepted)
{
    const TCatalogueTable* core = TCatalogueSchema::Table(QStringLiteral("CORE"));
    ASSERT_NE(core, nullptr);
    EXPECT_TRUE(core->CreateStatement().contains(QStringLiteral("COR_SMIN FLOAT,\n  COR_SMAX FLOAT")));
    EXPECT_EQ(TCatalogueSchema::Table(QStringLiteral("MATERIAL"))->LegacyCreateStatement(), QString());

    TFixtureFolder folder(Tables);
    QStringList columns;
    for (const TCatalogueColumn& c : core->Columns)
        if (c.Name != QLatin1String("COR_SMAX"))
            columns << c.Name;
    QString create = core->CreateStatement();
    create.replace(QStringLiteral(",\n  COR_SMAX FLOAT"), QString());
    QString sql = QStringLiteral("CREATE TEMP TABLE OLD_CORE AS SELECT %1 FROM CORE;"
                                 "DROP INDEX IX_CORE_NAME; DROP INDEX IX_CORE_VALID; DROP TABLE CORE;")
                      .arg(columns.join(", ")) +
                  create + QStringLiteral(";INSERT INTO CORE SELECT * FROM OLD_CORE;");
    for (const TCatalogueIndex& i : TCatalogueSchema::Indexes())
        if (i.Table == QLatin1String("CORE"))
            sql += i.CreateStatement() + ';';
    RunOnCatalogueFile(folder.CataloguePath(), true, sql);
    QStringList messages;
    SetMessagePresenter([&messages](const TMessageRequest& r) {
        messages.push_back(r.text);
        return mrOk;
    });
    {
        TDm dm(folder.Path());
        EXPECT_FALSE(dm.Connected());
    }
    SetMessagePresenter(nullptr);
    EXPECT_EQ(messages.size(), 1);
}

// The index of the stored µi temperatures came after catalogues were shipped: a catalogue without it opens, and
// its harmonic-distortion temperature list reads the same temperatures (each once, rising, valid curves only).
TEST_F(KFactorGapColumns, ACatalogueWithoutTheTemperatureIndexOpensAndListsTheSameTemperatures)
{
    QMap<QString, QString> tables = Tables;
    tables.insert("INITIAL_PERMEABILITY", "INP_ID,INP_MAT_ID,INP_TEMP,INP_UI_VALUE,INP_VALID\n"
                                          "1,1,100,2500,1\n2,1,25,2000,1\n3,1,-40,1500,1\n"
                                          "4,1,60,2200,0\n5,1,25,2100,1\n");
    TFixtureFolder folder(tables);
    RunOnCatalogueFile(folder.CataloguePath(), true, QStringLiteral("DROP INDEX IX_INITIAL_PERMEABILITY_TEMP;"));
    TDm dm(folder.Path());
    ASSERT_TRUE(dm.Connected()) << Messages.join('\n').toStdString();
    QStringList temperatures;
    TCvnStatement list(dm.conCvn, TDm::MuiTemperaturesSql().join(' '));
    while (list.Next())
        temperatures << list.Text(0);
    EXPECT_EQ(temperatures, QStringList({"-40", "25", "100"}));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}
