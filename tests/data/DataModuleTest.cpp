/*
 * Opens the data module on small catalogues and checks which files it accepts, what it reports for
 * those it refuses, and what its material and permeability lookups return. Most tests build a
 * folder and a module of their own, while the initial permeability cases share one pair for the
 * whole suite. Messages are caught in a vector, so a test can count them and compare their text.
 * The µa(B) lookup depends on the order of calls: one with true as its last argument opens a set
 * of points, and later ones with false search that same set.
 */
#include "compute/NumberText.h"
#include "compute/PlatformSeams.h"
#include "data/uDataModule.h"
#include "support/TestSupport.h"
#include "tools/CatalogueBuilder.h"
#include <QFileInfo>
#include "BuildSettings.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>

namespace {

// Two materials with their own temperature grids, one hidden material, µa(B) and µa(H) curves with the
// special cases the lookups must handle.
QMap<QString, QString> LookupTables()
{
    // The two materials have different temperatures and values, so a lookup that mixed them up
    // would give a wrong number. The curve of material 1 falls again after B = 200, so the points
    // must be found by B and not by rising permeability.
    return {
        {"MATERIAL", "MAT_ID,MAT_NAME,MAT_UI_VALUE,MAT_DICHTE_VALUE,MAT_PV,MAT_UA,MAT_VALID\n"
                     "1,QA1,2300,4800,120,1,1\n"
                     "2,QB1,10000,4900,0,0,1\n"
                     "3,HIDDEN,500,4700,10,1,0\n"},
        {"INITIAL_PERMEABILITY", "INP_ID,INP_MAT_ID,INP_TEMP,INP_UI_VALUE,INP_VALID\n"
                                 "1,1,-40,1200,1\n2,1,25,2300,1\n3,1,100,3400,1\n"
                                 "4,2,0,8000,1\n5,2,50,12000,1\n"},
        // Material 1 at 25 °C: a normal curve; material 1 at 100 °C: one point only;
        // material 2 at 25 °C: the first two points share B = 0.
        {"MUA_B", "UAB_MAT_ID,UAB_TEMP,UAB_B_VALUE,UAB_UA_VALUE\n"
                  "1,25,0,2300\n1,25,100,3300\n1,25,200,5300\n1,25,300,4300\n"
                  "1,100,50,3000\n"
                  "2,25,0,9000\n2,25,0,9500\n2,25,100,11000\n"},
        {"MUA_H", "UAH_MAT_ID,UAH_TEMP,UAH_H_VALUE,UAH_UA_VALUE\n"
                  "1,25,10,2400\n1,25,30,3400\n1,25,60,5000\n"},
    };
}

// Collects each message and answers it with mrOk, so a test can check both that a refusal is
// reported once and that a good open says nothing.
class DataModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda holds a pointer to this fixture, so TearDown has to remove it before the
        // object is destroyed.
        SetMessagePresenter([this](const TMessageRequest& r) {
            Messages.push_back(r);
            return mrOk;
        });
    }
    void TearDown() override { SetMessagePresenter(nullptr); }
    std::vector<TMessageRequest> Messages;
};

TEST_F(DataModuleTest, OpensEncryptedCatalogueAndSharedQueries)
{
    // The folder is declared before the module so that it is destroyed after it; the other tests
    // keep the same order.
    TFixtureFolder folder(LookupTables());
    TDm dm(folder.Path());
    ASSERT_TRUE(dm.Connected());
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(dm.DbDestination(), QDir::toNativeSeparators(folder.Path() + "/cvn.sdb"));
    ASSERT_TRUE(dm.fdqryMaterial->Active());
    // The material data lookup's set opens when it is first asked, not at start-up.
    EXPECT_FALSE(dm.fdqryPvMaterial->Active());
    EXPECT_EQ(ParseDecimal(dm.GetMaterialData(1, "MAT_UI_VALUE")), 2300.0);
    EXPECT_TRUE(dm.fdqryPvMaterial->Active());
    // Hidden materials are in no list; the list is ordered by name.
    QStringList names;
    for (dm.fdqryMaterial->First(); !dm.fdqryMaterial->Eof(); dm.fdqryMaterial->Next())
        names << dm.fdqryMaterial->FieldByName("MAT_NAME").AsString();
    EXPECT_EQ(names, QStringList({"QA1", "QB1"}));
}

TEST_F(DataModuleTest, PlainCatalogueOpensForDevelopment)
{
    // The same tables without encryption must open just as quietly: a plain file is no reason for
    // a message.
    TFixtureFolder folder(LookupTables(), /*encrypted=*/false);
    TDm dm(folder.Path());
    EXPECT_TRUE(dm.Connected());
    EXPECT_TRUE(Messages.empty());
}

TEST_F(DataModuleTest, EveryNamedQueryRunsAgainstTheSchema)
{
    TFixtureFolder folder(LookupTables());
    TDm dm(folder.Path());
    ASSERT_TRUE(dm.Connected());
    // Opening a statement makes the engine resolve its tables and columns, so a name the schema
    // lacks shows up here as an exception, with the query's object name in the trace.
    for (TCvnQuery* q : dm.NamedQueries()) {
        if (q->SQL().isEmpty())
            continue; // statements built at run time
        SCOPED_TRACE(q->objectName().toStdString());
        EXPECT_NO_THROW(q->Open());
        q->Close();
    }
    // The wire display texts are built by concatenation in SQL.
    EXPECT_GE(dm.NamedQueries().size(), 29);
}

struct TMissingFileCase {
    const char* name;
    const char* folderName;
};

// Takes the message collection from DataModuleTest and adds the folder name as a parameter.
class MissingCatalogueTest : public DataModuleTest, public ::testing::WithParamInterface<TMissingFileCase>
{};

TEST_P(MissingCatalogueTest, ReportsQuotedPathAndStaysClosed)
{
    QTemporaryDir tmp;
    const QString folder = tmp.path() + "/" + QString::fromUtf8(GetParam().folderName);
    // The folder is created and left empty, so the catalogue file is the only thing missing.
    QDir().mkpath(folder);
    TDm dm(folder);
    EXPECT_FALSE(dm.Connected());
    ASSERT_EQ(Messages.size(), 1u);
    QString quoted = QDir::toNativeSeparators(folder + "/cvn.sdb");
    // Apostrophes are doubled inside the quoted path, so a folder name with two of them appears in
    // the message with four. The separators are made native first, as in the expected text.
    quoted.replace("'", "''");
    EXPECT_EQ(Messages[0].text, "I can not find source database file '" + quoted
                                    + "'!\rApplication will be terminated!");
    EXPECT_EQ(Messages[0].kind, TMessageKind::mkErrorBox);
}

INSTANTIATE_TEST_SUITE_P(Folders, MissingCatalogueTest,
                         ::testing::Values(TMissingFileCase{"Plain", "program"},
                                           TMissingFileCase{"Apostrophe", "O'Brien's tools"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataModuleTest, WrongKeyDamagedOrForeignFileIsReportedAndNeverModified)
{
    // Each case writes its own kind of bad file at the given path; the loop below then puts all of
    // them through the same checks.
    struct TCase {
        const char* name;
        std::function<void(const QString& path)> make;
    };
    TFixtureFolder good(LookupTables());
    const std::vector<TCase> cases = {
        {"wrong key",
         [](const QString& path) {
             const QString csv = QFileInfo(path).path() + "/csv";
             QDir().mkpath(csv);
             QFile f(csv + "/MATERIAL.csv");
             f.open(QIODevice::WriteOnly);
             f.write("MAT_ID,MAT_NAME,MAT_VALID\n1,QA1,1\n");
             f.close();
             QString error;
             // An ASSERT leaves only this lambda, not the test. If no catalogue was written,
             // opening the file for reading in the loop stops the test instead.
             ASSERT_TRUE(BuildCatalogue(csv, path, "NotTheCataloguePassword", &error)) << error.toStdString();
         }},
        {"damaged",
         [&](const QString& path) {
             QFile f(path);
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write(QByteArray(4096, '\x07'));
         }},
        {"foreign text file",
         [](const QString& path) {
             QFile f(path);
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write("MAT_ID,MAT_NAME\n1,QA1\n");
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run in one test and share the vector, so earlier messages would spoil the
        // count of one.
        Messages.clear();
        QTemporaryDir tmp;
        const QString path = tmp.path() + "/cvn.sdb";
        c.make(path);
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        // Read before the module is created, so that the comparison at the end covers whatever the
        // attempt to open did to the file.
        const QByteArray bytes = before.readAll();
        before.close();

        TDm dm(tmp.path());
        EXPECT_FALSE(dm.Connected());
        ASSERT_EQ(Messages.size(), 1u);
        // Only the ending is compared, because the first part of the text depends on the cause of
        // the failure.
        EXPECT_TRUE(Messages[0].text.endsWith("\rProblem with connection to cvn.sdb file!"))
            << Messages[0].text.toStdString();
        EXPECT_FALSE(Messages[0].text.contains(tmp.path())) << "the second text names the file only";

        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytes) << "a catalogue that fails to open is never modified";
    }
}

// One lookup and its expected result, where 0 means that the material has no pair of temperatures
// around the one asked for.
struct TMuiCase {
    const char* name;
    qint64 mat;
    double temperature;
    double expected;
};

class GetMuiTTest : public ::testing::TestWithParam<TMuiCase>
{
protected:
    // Built once for all cases, which is possible because they only read from the module.
    static void SetUpTestSuite()
    {
        Folder = new TFixtureFolder(LookupTables());
        Module = new TDm(Folder->Path());
    }
    static void TearDownTestSuite()
    {
        // The module goes before the folder that holds its catalogue.
        delete Module;
        delete Folder;
    }
    static TFixtureFolder* Folder;
    static TDm* Module;
};
TFixtureFolder* GetMuiTTest::Folder = nullptr;
TDm* GetMuiTTest::Module = nullptr;

// Interpolates linearly between the two neighbouring temperatures of the same material. For
// material 2 at 25 that is 8000 + 4000 * 25 / 50 = 10000. The end points belong to the range, and
// beyond them the result is 0 instead of an extrapolated value.
TEST_P(GetMuiTTest, BracketsWithTheMaterialsOwnTemperatures)
{
    const TMuiCase& c = GetParam();
    EXPECT_NEAR(Module->GetMuiT(c.mat, c.temperature), c.expected, 1e-9);
}

// Hand calculations: 2300 + (3400 - 2300) * (62.5 - 25) / 75 = 2850; 1200 + 1100 * 65/65 ...
INSTANTIATE_TEST_SUITE_P(Cases, GetMuiTTest,
    ::testing::Values(TMuiCase{"ExactMeasured", 1, 25, 2300}, TMuiCase{"Between", 1, 62.5, 2850},
                      TMuiCase{"BelowZero", 1, -7.5, 1200 + 1100 * 32.5 / 65},
                      TMuiCase{"LowestPoint", 1, -40, 1200}, TMuiCase{"HighestPoint", 1, 100, 3400},
                      TMuiCase{"BelowRange", 1, -41, 0}, TMuiCase{"AboveRange", 1, 100.5, 0},
                      TMuiCase{"OtherMaterialGrid", 2, 25, 10000}, TMuiCase{"UnknownMaterial", 9, 25, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataModuleTest, FasterGetMuaBRescansTheOpenSet)
{
    TFixtureFolder folder(LookupTables());
    TDm dm(folder.Path());
    ASSERT_TRUE(dm.Connected());
    // With false the call opens nothing itself, so before the first true there are no points to
    // search and the result is 0.
    EXPECT_EQ(dm.FasterGetMuaB(1, 25, 150, false), 0.0) << "no set opened yet";
    EXPECT_NEAR(dm.FasterGetMuaB(1, 25, 150, true), 4300, 1e-9); // 3300 + 2000 * 50/100
    EXPECT_TRUE(dm.MuaBSetOpen());
    // Further calls reuse the fetched points, in any order of B.
    const struct {
        // The values of B jump back and forth, so each call has to search from the first point
        // again. At 250 the curve is falling: 5300 - 1000 * 50 / 100 = 4800. Outside 0 to 300 the
        // result is 0.
        double b, mu;
    } table[] = {{0, 2300}, {100, 3300}, {250, 4800}, {300, 4300}, {50, 2800}, {300.5, 0}, {-1, 0}};
    for (const auto& row : table)
        EXPECT_NEAR(dm.FasterGetMuaB(1, 25, row.b, false), row.mu, 1e-9) << "B = " << row.b;
    EXPECT_TRUE(dm.MuaBSetOpen());

    // A single measured point brackets nothing, not even itself.
    EXPECT_EQ(dm.FasterGetMuaB(1, 100, 50, true), 0.0);
    // Two points at the same B: the first bracket has no slope, so the result is 0.
    EXPECT_EQ(dm.FasterGetMuaB(2, 25, 0, true), 0.0);
    // The bracket used here starts at the second of the two points at B = 0: 9500 + 1500 * 50 /
    // 100 = 10250. Starting from the first would give 10000.
    EXPECT_NEAR(dm.FasterGetMuaB(2, 25, 50, false), 10250, 1e-9);
}

TEST_F(DataModuleTest, GetMuaHAndMaterialData)
{
    TFixtureFolder folder(LookupTables());
    TDm dm(folder.Path());
    ASSERT_TRUE(dm.Connected());
    // Between H = 10 and H = 30: 2400 + 1000 * 10 / 20 = 2900. The last point, 60, still counts,
    // 61 is past the curve, and at 100 °C there are no points at all, so both of those give 0.
    EXPECT_NEAR(dm.GetMuaH(1, 25, 20), 2900, 1e-9);
    EXPECT_NEAR(dm.GetMuaH(1, 25, 60), 5000, 1e-9);
    EXPECT_EQ(dm.GetMuaH(1, 25, 61), 0.0);
    EXPECT_EQ(dm.GetMuaH(1, 100, 20), 0.0);

    // Values come back as the column's text (a float column reads "2300.0").
    EXPECT_EQ(ParseDecimal(dm.GetMaterialData(1, "mat_ui_value")), 2300.0);
    EXPECT_EQ(ParseDecimal(dm.GetMaterialData(2, "MAT_DICHTE_VALUE")), 4900.0);
    EXPECT_EQ(dm.GetMaterialData(3, "MAT_UI_VALUE").toStdString(), "") << "a hidden material is found by no lookup";
    EXPECT_EQ(dm.GetMaterialData(42, "MAT_UI_VALUE").toStdString(), "");
    // An unknown column throws, whereas an unknown material only gives an empty text, so callers
    // have to test the text before using it as a number.
    EXPECT_THROW(dm.GetMaterialData(1, "NO_SUCH_COLUMN"), std::exception);
}

} // namespace
