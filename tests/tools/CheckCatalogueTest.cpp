// The catalogue check: a sound catalogue passes (as CSV folder and as file); each deliberately broken value
// gives its finding on the right row; a file whose schema differs is reported table by table.
#include "BuilderTestHelpers.h"
#include "support/TestSupport.h"
#include "tools/CatalogueBuilder.h"
#include "tools/CatalogueCheck.h"
#include "tools/CatalogueData.h"
#include "data/CatalogueSchema.h"
#include "tools/CsvDocument.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
const QString Key = QStringLiteral("check key");

QString Joined(const QStringList& findings) { return findings.join('\n'); }

TEST(CheckCatalogue, SoundFixturePassesAsFolderAndAsFile)
{
    QString summary;
    EXPECT_EQ(CheckCatalogue(GoodFixtureFolder(), QString(), &summary), QStringList());
    EXPECT_TRUE(summary.contains("catalogue OK")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("81 rows")) << summary.toStdString();

    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(BuildCatalogue(GoodFixtureFolder(), dir.filePath("c.sdb"), Key, &error)) << error.toStdString();
    EXPECT_EQ(CheckCatalogue(dir.filePath("c.sdb"), Key, &summary), QStringList());
    EXPECT_TRUE(summary.contains("catalogue OK (15 tables, 81 rows checked)")) << summary.toStdString();
}

// A catalogue written before the K-factors' fitted gaps were stored: the CORE table without COR_SMIN, COR_SMAX
// (its older CREATE text, rows and indexes kept) is sound and reads its own columns.
TEST(CheckCatalogue, CatalogueWithoutTheFittedGapsIsSound)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("c.sdb");
    QString error;
    ASSERT_TRUE(BuildCatalogue(GoodFixtureFolder(), path, QString(), &error)) << error.toStdString();
    const TCatalogueTable* core = TCatalogueSchema::Table("CORE");
    QStringList columns;
    for (const TCatalogueColumn& c : core->Columns)
        if (!c.Later)
            columns << c.Name;
    QString sql = QStringLiteral("CREATE TEMP TABLE OLD_CORE AS SELECT %1 FROM CORE;").arg(columns.join(", "));
    for (const TCatalogueIndex& i : TCatalogueSchema::Indexes())
        if (i.Table == QLatin1String("CORE"))
            sql += QStringLiteral("DROP INDEX %1;").arg(i.Name);
    sql += "DROP TABLE CORE;" + core->LegacyCreateStatement() + ";INSERT INTO CORE SELECT * FROM OLD_CORE;";
    for (const TCatalogueIndex& i : TCatalogueSchema::Indexes())
        if (i.Table == QLatin1String("CORE"))
            sql += i.CreateStatement() + ';';
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    const std::string sqlError = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << sqlError;

    QString summary;
    EXPECT_EQ(CheckCatalogue(path, QString(), &summary), QStringList());
    EXPECT_TRUE(summary.contains("catalogue OK (15 tables, 81 rows checked)")) << summary.toStdString();
    TCatalogueData data;
    QStringList problems;
    ASSERT_TRUE(data.LoadDatabase(path, QString(), &problems, &error)) << error.toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    for (const TCatalogueTableData& t : data.Tables)
        if (t.Name() == QLatin1String("CORE")) {
            EXPECT_FALSE(t.Columns.contains("COR_SMIN"));
            EXPECT_TRUE(t.Columns.contains("COR_K1"));
            EXPECT_EQ(t.Rows.size(), 6);
        }
}

TEST(CheckCatalogue, UnreadableSourcesGiveOneFinding)
{
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(BuildCatalogue(GoodFixtureFolder(), dir.filePath("c.sdb"), Key, &error));
    const QStringList wrongKey = CheckCatalogue(dir.filePath("c.sdb"), "not the key");
    ASSERT_EQ(wrongKey.size(), 1);
    EXPECT_EQ(wrongKey[0], "c.sdb: file is encrypted or is not a database");
    const QStringList missing = CheckCatalogue(dir.filePath("nothing-here"), Key);
    ASSERT_EQ(missing.size(), 1);
    EXPECT_TRUE(missing[0].contains("no such file or folder"));
}

// One value of the fixture changed (Row > 0), or a copy of the fixture's first row appended with one value
// changed (Row = 0); the finding must name the row and say what is wrong.
struct TBrokenCase {
    const char* Name;
    const char* Table;
    int Row; // 1-based data row; 0 = append a changed copy of row 1
    const char* Column;
    const char* Value; // nullptr = NULL
    QStringList Expected; // substrings of one finding; the first one starts with the row reference
    bool Builds = true;   // false when the builder itself refuses the value
};

void PrintTo(const TBrokenCase& c, std::ostream* os) { *os << c.Name; }

class CheckBrokenCatalogueTest : public ::testing::TestWithParam<TBrokenCase>
{
protected:
    // Writes the fixture with the change into folder; returns the data row number of the changed row.
    static int WriteBroken(const TBrokenCase& c, const QString& folder)
    {
        QMap<QString, QString> texts = ReadCsvTexts(GoodFixtureFolder());
        TCsvDocument doc;
        QString error;
        EXPECT_TRUE(doc.Parse(texts[c.Table], &error));
        const int column = doc.Header.indexOf(c.Column);
        EXPECT_GE(column, 0) << c.Column;
        int row = c.Row;
        if (row == 0) {
            doc.Records.push_back(doc.Records.first());
            row = doc.Records.size();
        }
        doc.Records[row - 1].Fields[column] = c.Value ? QString::fromUtf8(c.Value) : QString();
        QVector<QStringList> rows;
        for (const auto& r : doc.Records)
            rows << r.Fields;
        texts[c.Table] = QString::fromUtf8(TCsvDocument::Format(doc.Header, rows));
        WriteCsvTexts(folder, texts);
        return row;
    }

    static bool HasFinding(const QStringList& findings, const QStringList& expected)
    {
        for (const QString& f : findings) {
            bool all = true;
            for (const QString& e : expected)
                all = all && f.contains(e);
            if (all)
                return true;
        }
        return false;
    }
};

TEST_P(CheckBrokenCatalogueTest, FindingNamesRowColumnAndFault)
{
    const TBrokenCase& c = GetParam();
    QTemporaryDir dir;
    const int row = WriteBroken(c, dir.filePath("csv"));

    // CSV folder: the row reference carries the data row number.
    const QStringList findings = CheckCatalogue(dir.filePath("csv"), QString());
    QStringList expected = c.Expected;
    expected << QStringLiteral("%1 row %2 (").arg(c.Table).arg(row) << QStringLiteral("): column ");
    EXPECT_TRUE(HasFinding(findings, expected)) << "expected all of: " << Joined(expected).toStdString()
                                                << "\nfindings:\n" << Joined(findings).toStdString();

    // The same fault in a built catalogue file (rows there are numbered in key order).
    if (!c.Builds)
        return;
    QString error;
    ASSERT_TRUE(BuildCatalogue(dir.filePath("csv"), dir.filePath("c.sdb"), Key, &error)) << error.toStdString();
    const QStringList fileFindings = CheckCatalogue(dir.filePath("c.sdb"), Key);
    QStringList unnumbered;
    for (const QString& e : c.Expected)
        unnumbered << e.left(e.indexOf("row ")); // whole text when it names no row
    EXPECT_TRUE(HasFinding(fileFindings, unnumbered)) << Joined(fileFindings).toStdString();
}

const TBrokenCase BrokenCases[] = {
    // Types and required values.
    {"NotANumber", "MATERIAL", 1, "MAT_UI_VALUE", "abc", {"column MAT_UI_VALUE: 'abc' is not a number"}, false},
    {"NotWhole", "CORE", 2, "COR_VALID", "1.5", {"column COR_VALID: '1.5' is not a whole number"}, false},
    {"RequiredMissing", "MU_COMPLEX", 3, "MUC_REAL_PART", nullptr, {"column MUC_REAL_PART: a value is required"}, false},
    {"BadDate", "CORE", 6, "COR_LUP", "yesterday", {"column COR_LUP: 'yesterday' is not a date and time"}, false},
    {"NameTooLong", "CORE", 1, "COR_NAME", "E42/21/15-with-a-long-suffix", {"longer than the 20 allowed"}, false},
    // Material ranges and units.
    {"MuiBelowOne", "MATERIAL", 1, "MAT_UI_VALUE", "0.5", {"column MAT_UI_VALUE: 0.5 is out of range: expected >= 1 and <= 100000"}},
    {"BsInTesla", "MATERIAL", 1, "MAT_BS_25", "0.49", {"column MAT_BS_25: 0.49 is out of range", "mT"}},
    {"BsRisesWithT", "MATERIAL", 1, "MAT_BS_100", "500", {"column MAT_BS_100: Bs at 100 °C (500 mT) exceeds Bs at 25 °C (490 mT)"}},
    {"CurieTooHot", "MATERIAL", 2, "MAT_TC", "1200", {"column MAT_TC: 1200 is out of range"}},
    {"FrequencyRangeReversed", "MATERIAL", 1, "MAT_FMAX", "10", {"column MAT_FMAX: upper end 10 kHz lies below the lower end 25 kHz"}},
    {"DensityInGramPerCm3", "MATERIAL", 1, "MAT_DICHTE_VALUE", "4.8", {"column MAT_DICHTE_VALUE: 4.8 is out of range"}},
    {"NegativeLoss", "MATERIAL", 1, "MAT_PV", "-100", {"column MAT_PV: -100 is out of range"}},
    {"SpecTemperatureTooHot", "MATERIAL", 1, "MAT_T", "400", {"column MAT_T: 400 is out of range: expected >= -60 and <= 350"}},
    {"ShownMaterialWithoutMui", "MATERIAL", 2, "MAT_UI_VALUE", nullptr, {"column MAT_UI_VALUE: a shown material (MAT_VALID = 1) needs"}},
    {"RepeatedName", "MATERIAL", 2, "MAT_NAME", "QA1, power", {"column MAT_NAME: name 'QA1, power' repeats that of row 1"}},
    // Consistency between tables.
    {"PvFlagWithoutCurves", "MATERIAL", 2, "MAT_PV", "50",
     {"column MAT_PV: MAT_PV > 0 marks power-loss data, but PV_T holds no row of material 2"}},
    {"PvFlagWithoutFrequency", "MATERIAL", 2, "MAT_PV", "50", {"column MAT_F: MAT_PV > 0 needs the frequency"}},
    {"UaFlagWithoutCurves", "MATERIAL", 2, "MAT_UA", "1",
     {"column MAT_UA: MAT_UA > 0 marks amplitude-permeability data, but MUA_B holds no row of material 2"}},
    {"OrphanPvRow", "PV_T", 0, "PVT_MAT_ID", "99", {"column PVT_MAT_ID: material 99 does not exist in MATERIAL"}},
    {"OrphanCurvePoint", "MUA_H", 0, "UAH_MAT_ID", "3", {"column UAH_MAT_ID: material 3 does not exist"}},
    {"RowWithoutMaterial", "ETAB_T", 1, "ETA_MAT_ID", nullptr, {"column ETA_MAT_ID: the row belongs to no material (NULL)"}},
    // Initial permeability.
    {"MuiTemperatureTooHot", "INITIAL_PERMEABILITY", 4, "INP_TEMP", "500", {"column INP_TEMP: 500 is out of range"}},
    {"MuiNotPositive", "INITIAL_PERMEABILITY", 3, "INP_UI_VALUE", "-5", {"column INP_UI_VALUE: -5 is out of range: expected > 0"}},
    {"MuiCurveOutOfOrder", "INITIAL_PERMEABILITY", 3, "INP_TEMP", "10",
     {"column INP_TEMP: 10 °C does not rise above 25 °C of row 2"}},
    {"Mui25DisagreesWithMaterial", "INITIAL_PERMEABILITY", 2, "INP_UI_VALUE", "5000",
     {"column INP_UI_VALUE: µi 5000 at 25 °C differs by more than 30 % from the material's MAT_UI_VALUE 2300"}},
    // Hysteresis.
    {"LoopAboveSaturation", "HYSTERESIS", 1, "HST_B_VALUE", "600", {"column HST_B_VALUE: |B| = 600 mT exceeds 1.1 × Bs(25 °C) = 539 mT"}},
    {"LoopAboveSaturationHot", "HYSTERESIS", 13, "HST_B_VALUE", "-450", {"column HST_B_VALUE: |B| = 450 mT exceeds 1.1 × Bs(100 °C) = 429 mT"}},
    // Power loss.
    {"LossFallsWithFrequency", "PV_T", 3, "PVT_PV", "10",
     {"column PVT_PV: 10 does not rise above 20 of row 1 at PVT_F = 25 (the loss grows with frequency"}},
    {"LossFallsWithFluxDensity", "PV_T", 6, "PVT_PV", "25",
     {"column PVT_PV: 25 does not rise above 30 of row 5 at PVT_B = 100 (the loss grows with flux density"}},
    {"LossZero", "PV_T", 1, "PVT_PV", "0", {"column PVT_PV: 0 is out of range: expected > 0"}},
    {"FrequencyZero", "PV_T", 2, "PVT_F", "0", {"column PVT_F: 0 is out of range: expected > 0"}},
    {"FluxDensityInTesla", "PV_T", 2, "PVT_B", "900", {"column PVT_B: 900 is out of range"}},
    {"RepeatedLossPoint", "PV_T", 0, "PVT_PV", "21", {"column PVT_F: repeats the point of row 1"}},
    {"LossExponentWild", "PV_D", 1, "PVD_PV", "7", {"column PVD_PV: 7 is out of range"}},
    {"FitExponentNegative", "PV_EXPO", 1, "PVE_X", "-2.5", {"column PVE_X: -2.5 is out of range"}},
    {"SteinmetzLossDisagreesWithPvT", "PV_STEINMETZ", 1, "PVS_PV_SIN", "150",
     {"column PVS_PV_SIN: 150 kW/m³ differs by more than 5 % from the measured 100 kW/m³ of PV_T row"}},
    {"FitWithDecimalLogarithm", "PV_EXPO", 1, "PVE_C", "-3.869",
     {"column PVE_C: the fit gives", "where PV_T row", "(off by more than a factor 1.5)"}},
    {"SteinmetzAlphaZero", "PV_STEINMETZ", 1, "PVS_PV_A", "0", {"column PVS_PV_A: 0 is out of range"}},
    // Amplitude permeability.
    {"MuaBTwoPeaks", "MUA_B", 5, "UAB_UA_VALUE", "4000",
     {"column UAB_UA_VALUE: µa rises again (4000 after 3000) past its maximum 5000 at UAB_B_VALUE = 200 (row 3)",
      "µa(B) must have a single peak"}},
    {"MuaHTwoPeaks", "MUA_H", 5, "UAH_UA_VALUE", "2600", {"column UAH_UA_VALUE: µa rises again", "µa(H) must have a single peak"}},
    {"MuaNotPositive", "MUA_B", 2, "UAB_UA_VALUE", "0", {"column UAB_UA_VALUE: 0 is out of range: expected > 0"}},
    {"RepeatedMuaPoint", "MUA_B", 0, "UAB_UA_VALUE", "2300", {"column UAB_B_VALUE: repeats the point of row 1"}},
    // Complex permeability and ηB.
    {"MuImaginaryNegative", "MU_COMPLEX", 2, "MUC_IMAGINARY_PART", "-60", {"column MUC_IMAGINARY_PART: -60 is out of range: expected > 0"}},
    {"MuRealZero", "MU_COMPLEX", 4, "MUC_REAL_PART", "0", {"column MUC_REAL_PART: 0 is out of range"}},
    {"ComplexFrequencyZero", "MU_COMPLEX", 1, "MUC_FREQUENCY", "0", {"column MUC_FREQUENCY: 0 is out of range"}},
    {"EtabZero", "ETAB_T", 2, "ETA_ETAB_VALUE", "0", {"column ETA_ETAB_VALUE: 0 is out of range"}},
    // Wires.
    {"WireSizeZero", "WIRE", 2, "WIR_SIZE", "0", {"column WIR_SIZE: 0 is out of range: expected > 0"}},
    {"ThickerWireForHigherAwg", "WIRE", 2, "WIR_SIZE", "0.9",
     {"column WIR_SIZE: diameter 0.9 mm is not below 0.813 mm of AWG 20"}},
    {"FillFactorAboveHexagonal", "WIRE", 1, "WIR_FCU", "0.95", {"column WIR_FCU: 0.95 is out of range"}},
    {"FillFactorDisagrees", "WIRE", 3, "WIR_FCU", "0.3", {"column WIR_FCU: 0.3 differs by more than 10 %"}},
    {"TooManyTurns", "WIRE", 1, "WIR_N_PRO_MM2", "5", {"column WIR_N_PRO_MM2: 5 turns per mm² do not fit wires of 0.813 mm"}},
    {"RepeatedAwg", "WIRE", 0, "WIR_SIZE", "0.813", {"column WIR_AWG: repeats the point of row 1"}},
    // Litz wires and foils. 100 strands of 0.1 mm take 100 · 0.01 mm² of a 0.9 mm bundle's 0.81 mm²: 1.23, above
    // the 0.907 of hexagonally packed round strands.
    {"LitzBundleTooThin", "LITZ", 2, "LIT_BUNDLE_D", "0.9", {"column LIT_BUNDLE_D: 0.9 mm cannot hold 100 strands of 0.1 mm"}},
    {"LitzStrandZero", "LITZ", 1, "LIT_STRAND_D", "0", {"column LIT_STRAND_D: 0 is out of range: expected > 0"}},
    {"RepeatedLitz", "LITZ", 0, "LIT_STRANDS", "20", {"column LIT_STRANDS: repeats the point of row 1"}},
    {"FoilInMetres", "FOIL", 1, "FOI_THICKNESS", "10", {"column FOI_THICKNESS: 10 is out of range"}},
    // Cores.
    {"VolumeNotAeLe", "CORE", 1, "COR_VE", "20000", {"column COR_VE: Ve = 20000 mm³ differs by more than 5 % from Ae·le = 17266 mm³"}},
    {"AminAboveAe", "CORE", 5, "COR_AMIN", "70", {"column COR_AMIN: Amin = 70 mm² exceeds Ae = 63 mm²"}},
    {"ListedCoreWithoutAe", "CORE", 4, "COR_AE", nullptr, {"column COR_AE: a listed core needs a value > 0"}},
    {"ListedCoreLeZero", "CORE", 2, "COR_LE", "0", {"column COR_LE: a listed core needs a value > 0"}},
    {"UnreachableHiddenCore", "CORE", 4, "COR_VALID", "7", {"column COR_VALID: 7 keeps the core out of the list"}},
    {"HiddenVariantWithoutFlag", "CORE", 3, "COR_LP", "0", {"column COR_VALID: 0 keeps the core out of the list"}},
    {"UserCoreLowId", "CORE", 5, "COR_VALID", "5", {"column COR_ID: a user core (COR_VALID = 5) needs an identifier above 1000000"}},
    {"RthFlagWithoutRth", "CORE", 1, "COR_RTH", nullptr, {"column COR_RTH: COR_RTHANZEIGE = 1 offers the core"}},
    {"K2Positive", "CORE", 1, "COR_K2", "0.767", {"column COR_K2: 0.767 is out of range"}},
    {"LowProfileFlagTwo", "CORE", 2, "COR_LP", "2", {"column COR_LP: 2 is out of range: expected >= 0 and <= 1"}},
    {"BobbinWithoutTurnLength", "CORE", 5, "COR_LN", "0", {"column COR_LN: a core with a winding cross-section"}},
    // E42/21/15 (An 180 mm², lN 93 mm, le 97 mm): a width at or below π·180/93 = 6.08 mm is the build, not the
    // former's width; the former cannot be wider than the window, crossed twice by le (48.5 mm).
    {"WindingWidthIsTheBuild", "CORE", 1, "COR_HWICKEL", "6", {"column COR_HWICKEL: winding width 6 mm is implausibly small",
                                                            "is it the build?"}},
    {"WindingWidthWiderThanTheWindow", "CORE", 1, "COR_HWICKEL", "48.5",
     {"column COR_HWICKEL: winding width 48.5 mm is wider than the winding window allows (48.5 mm"}},
    {"SameCoreTwice", "CORE", 0, "COR_ID", "9", {"column COR_NAME: repeats core E42/21/15 with the same low-profile and hole flags as row 1"}},
    {"AeInSquareMetres", "CORE", 4, "COR_AE", "0.0000489", {"column COR_VE: Ve = 2943 mm³ differs by more than 5 %"}},
    // Cores of known dimensions (a standard shape of the development catalogue) are recomputed by IEC 60205:
    // the E 42/21/15 row's figures under the name E 42/21/20 (Ae 233 mm² computed from the IEC 62317-8 means:
    // centre leg 11.95 × 19.6 mm) and the RM 8/I figures of the notes (63 mm²) against 65.6 mm² computed.
    {"KnownShapeAe", "CORE", 1, "COR_NAME", "E 42/21/20",
     {"column COR_AE: Ae = 178 mm² differs by -23.8 % from 233 mm² computed (IEC 60205) from the dimensions of E 42/21/20"}},
    {"KnownShapeVolume", "CORE", 1, "COR_NAME", "E 42/21/20", {"column COR_VE: Ve = 17300 mm³ differs by", "E 42/21/20"}},
    // The K-factors' fitted gaps (row 1: 0.1 to 3.5 mm): both or neither, a range, only beside K-factors, and for a
    // core of known dimensions within the gaps over which the fit follows its fringing model (E 20/10/6: to 1.55 mm).
    {"FittedGapsHalfGiven", "CORE", 1, "COR_SMAX", nullptr,
     {"column COR_SMAX: the K-factors' fitted gaps need both COR_SMIN and COR_SMAX"}},
    {"FittedGapsNoRange", "CORE", 1, "COR_SMAX", "0.05", {"column COR_SMAX: 0.05 mm is not above COR_SMIN = 0.1 mm"}},
    {"FittedGapsWithoutKFactors", "CORE", 1, "COR_K1", nullptr, {"column COR_SMIN: fitted gaps without K-factors"}},
    {"FittedGapsNegative", "CORE", 1, "COR_SMIN", "-0.1", {"column COR_SMIN:"}},
    {"FittedGapsBeyondTheFit", "CORE", 1, "COR_NAME", "E 20/10/6",
     {"column COR_SMAX: the fitted gaps 0.1 to 3.5 mm reach beyond those over which K1·s^K2 follows the fringing "
      "model of E 20/10/6 within 2 % (0.1 to 1.55 mm)"}},
    // K-factors fitted elsewhere (the published RM 8/I fit 108, -0.817) against the fringing model of RM 8.
    {"KFactorsOffTheFringingModel", "CORE", 5, "COR_NAME", "RM 8",
     {"column COR_K1: AL = K1·s^K2 differs by", "from the fringing model of RM 8 (McLyman's fringing factor), more than 2 %"}},
};

INSTANTIATE_TEST_SUITE_P(Findings, CheckBrokenCatalogueTest, ::testing::ValuesIn(BrokenCases),
                         [](const ::testing::TestParamInfo<TBrokenCase>& info) { return std::string(info.param.Name); });

// A catalogue file whose schema was changed after the build.
struct TSchemaCase {
    const char* Name;
    const char* Sql;
    const char* Expected;
};

void PrintTo(const TSchemaCase& c, std::ostream* os) { *os << c.Name; }

class CheckSchemaTest : public ::testing::TestWithParam<TSchemaCase>
{
};

TEST_P(CheckSchemaTest, SchemaDifferenceIsReported)
{
    const TSchemaCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("c.sdb");
    QString error;
    ASSERT_TRUE(BuildCatalogue(GoodFixtureFolder(), path, QString(), &error)) << error.toStdString();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, c.Sql, nullptr, nullptr, &message);
    const std::string sqlError = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << sqlError;
    const QStringList findings = CheckCatalogue(path, QString());
    EXPECT_TRUE(Joined(findings).contains(c.Expected)) << Joined(findings).toStdString();
}

const TSchemaCase SchemaCases[] = {
    {"TableMissing", "DROP TABLE ETAB_T", "ETAB_T: table missing"},
    {"ExtraColumn", "ALTER TABLE CORE ADD COLUMN COR_COLOUR TEXT", "CORE: column COR_COLOUR: not part of the catalogue schema"},
    {"IndexMissing", "DROP INDEX IX_CORE_NAME", "CORE: index IX_CORE_NAME on (COR_NAME) missing"},
    {"WrongType",
     "CREATE TABLE W2 (WIR_AWG INTEGER NOT NULL, WIR_SIZE TEXT NOT NULL, WIR_N_PRO_MM2 FLOAT NOT NULL, "
     "WIR_FCU FLOAT NOT NULL, WIR_VALID NUMERIC); INSERT INTO W2 SELECT * FROM WIRE; DROP TABLE WIRE; "
     "ALTER TABLE W2 RENAME TO WIRE",
     "WIRE: column WIR_SIZE: declared TEXT, expected FLOAT"},
    {"NotNullLost",
     "CREATE TABLE P2 (PVT_MAT_ID NUMERIC, PVT_F FLOAT, PVT_B NUMERIC, PVT_T NUMERIC, PVT_PV FLOAT NOT NULL); "
     "DROP TABLE PV_T; ALTER TABLE P2 RENAME TO PV_T",
     "PV_T: column PVT_F: should be declared NOT NULL"},
    {"ColumnMissing",
     "CREATE TABLE E2 (ETA_MAT_ID NUMERIC, ETA_TEMPERATURE FLOAT NOT NULL); DROP TABLE ETAB_T; "
     "ALTER TABLE E2 RENAME TO ETAB_T",
     "ETAB_T: column ETA_ETAB_VALUE: missing"},
    {"TextInFloatColumn", "UPDATE MATERIAL SET MAT_UI_VALUE = 'high' WHERE MAT_ID = 2",
     "MATERIAL row 2 (MAT_ID=2, MAT_NAME=QB1): column MAT_UI_VALUE: 'high' is not a number"},
    {"EmptyTextInNumberColumn", "UPDATE PV_T SET PVT_B = '' WHERE PVT_PV = 600",
     "column PVT_B: empty text instead of a number"},
};

INSTANTIATE_TEST_SUITE_P(Schema, CheckSchemaTest, ::testing::ValuesIn(SchemaCases),
                         [](const ::testing::TestParamInfo<TSchemaCase>& info) { return std::string(info.param.Name); });

TEST(CheckCatalogue, CsvFolderFaultsAreFindings)
{
    QTemporaryDir dir;
    WriteCsvTexts(dir.path(), {{"MATERIAL", "MAT_ID,MAT_NAME,MAT_SHADE\n1,A,x\n"},
                               {"WIRE", "WIR_AWG,WIR_SIZE,WIR_N_PRO_MM2,WIR_FCU\n20,0.813,1.38\n"},
                               {"SHAPES", "X\n1\n"}});
    const QString all = Joined(CheckCatalogue(dir.path(), QString()));
    EXPECT_TRUE(all.contains("MATERIAL.csv: column MAT_SHADE: unknown column of table MATERIAL")) << all.toStdString();
    EXPECT_TRUE(all.contains("WIRE.csv line 2: 3 fields, the header has 4")) << all.toStdString();
    EXPECT_TRUE(all.contains("SHAPES.csv: unknown table SHAPES")) << all.toStdString();
}

// Fringing only adds permeance: K-factors whose AL falls below that of the ideal gapped core with the row's Ae
// and le for the K-factor grade QA1 are reported. E42/21/15 of the fixture (Ae 178 mm², le 97 mm) with K1 = 200:
// at s = 0.1 mm K1·s^K2 = 200·0.1^-0.767 = 1170 nH, the ideal 1.2566·178/(0.1·(1 − 1/2300) + 97/2300) = 1574 nH.
TEST(CheckCatalogue, FringeAlBelowTheIdealGapIsReported)
{
    QMap<QString, QString> texts = ReadCsvTexts(GoodFixtureFolder());
    texts["MATERIAL"].replace("\"QA1, power\"", "QA1");
    QTemporaryDir dir;
    WriteCsvTexts(dir.path(), texts);
    EXPECT_EQ(CheckCatalogue(dir.path(), QString()), QStringList()) << "the fixture's own K-factors pass";

    texts["CORE"].replace("8.5,281,-0.767", "8.5,200,-0.767");
    WriteCsvTexts(dir.path(), texts);
    const QString all = Joined(CheckCatalogue(dir.path(), QString()));
    EXPECT_TRUE(all.contains("CORE row 1 (")) << all.toStdString();
    EXPECT_TRUE(all.contains("column COR_K1: AL with fringe flux K1·s^K2 = 1170 nH is below the AL without fringe flux "
                             "1574 nH at s = 0.1 mm (QA1, µi 2300): fringing only adds permeance"))
        << all.toStdString();
}

// A maker's published figures of a standard shape pass the geometry check where the computation is known to
// differ from them by a few per cent: Ferroxcube PQ32/20 (le 55.5 mm, Ae 170 mm², Ve 9440 mm³, Amin 142 mm²;
// computed 52.7 mm, 168 mm², 8860 mm³, 142 mm²). The same row with the half-height figures of the former EQ
// 30/8/20 (le 31.4 mm, Ae 65.1 mm² against 47.5 mm, 108 mm² computed) is reported.
TEST(CheckCatalogue, GeometryToleranceFollowsTheComputationsAgreement)
{
    QMap<QString, QString> texts = ReadCsvTexts(GoodFixtureFolder());
    texts["CORE"].replace("5,RM8/I,63,38.4,2440,55.4,36.5,41.9,5,108,-0.817", "5,PQ 32/20,170,55.5,9440,142,36.5,41.9,5,,");
    QTemporaryDir dir;
    WriteCsvTexts(dir.path(), texts);
    EXPECT_EQ(CheckCatalogue(dir.path(), QString()), QStringList());

    texts["CORE"].replace("5,PQ 32/20,170,55.5,9440,142", "5,EQ 30/8/20,65.1,31.4,2050,54");
    WriteCsvTexts(dir.path(), texts);
    const QString all = Joined(CheckCatalogue(dir.path(), QString()));
    EXPECT_TRUE(all.contains("CORE row 5 (")) << all.toStdString();
    EXPECT_TRUE(all.contains("column COR_AE: Ae = 65.1 mm² differs by -39.7 % from 108 mm² computed (IEC 60205) from the "
                             "dimensions of EQ 30/8/20")) << all.toStdString();
    EXPECT_TRUE(all.contains("column COR_LE: le = 31.4 mm differs by -34.0 % from 47.5 mm computed")) << all.toStdString();
}

TEST(CheckCatalogue, DevelopmentCataloguePasses)
{
    const QString folder = DevelopmentCatalogueFolder();
    if (!QFile::exists(folder + "/MATERIAL.csv"))
        GTEST_SKIP() << "no development catalogue in " << folder.toStdString();
    QString summary;
    const QStringList findings = CheckCatalogue(folder, QString(), &summary);
    EXPECT_TRUE(findings.isEmpty()) << findings.size() << " findings, the first ones:\n"
                                    << Joined(findings.mid(0, 40)).toStdString();
}
} // namespace
