// The catalogue file's schema, read back with PRAGMA table_info and compared with a table written out here
// by hand (column, declared kind, required, key), apart from the schema data the builder uses; and the
// indexes behind the lookups.
#include "BuilderTestHelpers.h"
#include "support/TestSupport.h"
#include "data/CvnQuery.h"
#include "data/uDataModule.h"
#include "compute/CvnError.h"
#include "BuildSettings.h"
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
struct TExpectedColumn {
    const char* Name;
    const char* Type; // the declared kind: integer, float, string(n), number, date-time
    bool Required;
    bool Key;
};

struct TExpectedTable {
    const char* Name;
    std::vector<TExpectedColumn> Columns;
};

const std::vector<TExpectedTable>& ExpectedSchema()
{
    static const std::vector<TExpectedTable> tables = {
        {"MATERIAL",
         {{"MAT_ID", "integer", true, true}, {"MAT_NAME", "string(100)", true, false},
          {"MAT_UI_VALUE", "float", false, false}, {"MAT_BS_25", "float", false, false},
          {"MAT_BS_100", "float", false, false}, {"MAT_HC_25", "float", false, false},
          {"MAT_HC_100", "float", false, false}, {"MAT_TC", "float", false, false},
          {"MAT_FMIN", "float", false, false}, {"MAT_FMAX", "float", false, false},
          {"MAT_TANDMUEI", "float", false, false}, {"MAT_ETAB", "float", false, false},
          {"MAT_ALFAF", "float", false, false}, {"MAT_DICHTE_VALUE", "float", false, false},
          {"MAT_DC_RESIST", "float", false, false}, {"MAT_PV", "float", false, false},
          {"MAT_F", "float", false, false}, {"MAT_B", "float", false, false}, {"MAT_T", "float", false, false},
          {"MAT_DT", "float", false, false}, {"MAT_UA", "integer", false, false},
          {"MAT_FTYP", "float", false, false}, {"MAT_IS_POWERED", "integer", false, false},
          {"MAT_VALID", "integer", false, false}}},
        {"INITIAL_PERMEABILITY",
         {{"INP_ID", "integer", true, true}, {"INP_MAT_ID", "number", false, false},
          {"INP_TEMP", "integer", true, false}, {"INP_UI_VALUE", "float", true, false},
          {"INP_VALID", "number", false, false}}},
        {"HYSTERESIS",
         {{"HST_ID", "integer", true, true}, {"HST_MAT_ID", "number", false, false},
          {"HST_TEMP", "number", false, false}, {"HST_H_VALUE", "float", true, false},
          {"HST_B_VALUE", "float", true, false}}},
        {"PV_T",
         {{"PVT_MAT_ID", "number", false, false}, {"PVT_F", "float", true, false},
          {"PVT_B", "number", false, false}, {"PVT_T", "number", false, false}, {"PVT_PV", "float", true, false}}},
        {"PV_D",
         {{"PVD_MAT_ID", "number", false, false}, {"PVD_B", "number", false, false},
          {"PVD_T", "number", false, false}, {"PVD_PV", "float", true, false}}},
        {"PV_EXPO",
         {{"PVE_MAT_ID", "number", false, false}, {"PVE_F", "number", false, false},
          {"PVE_T", "number", false, false}, {"PVE_X", "number", false, false}, {"PVE_C", "number", false, false}}},
        {"PV_STEINMETZ",
         {{"PVS_MAT_ID", "number", false, false}, {"PVS_T", "float", true, false},
          {"PVS_F", "number", false, false}, {"PVS_B", "number", false, false},
          {"PVS_PV_SIN", "float", false, false}, {"PVS_PV_A", "float", false, false},
          {"PVS_PV_B", "float", false, false}}},
        {"MUA_B",
         {{"UAB_MAT_ID", "number", false, false}, {"UAB_TEMP", "number", false, false},
          {"UAB_B_VALUE", "float", true, false}, {"UAB_UA_VALUE", "float", true, false}}},
        {"MUA_H",
         {{"UAH_MAT_ID", "number", false, false}, {"UAH_TEMP", "number", false, false},
          {"UAH_H_VALUE", "float", true, false}, {"UAH_UA_VALUE", "float", true, false}}},
        {"MU_COMPLEX",
         {{"MUC_MAT_ID", "number", false, false}, {"MUC_FREQUENCY", "float", true, false},
          {"MUC_REAL_PART", "float", true, false}, {"MUC_IMAGINARY_PART", "float", true, false}}},
        {"ETAB_T",
         {{"ETA_MAT_ID", "number", false, false}, {"ETA_TEMPERATURE", "float", true, false},
          {"ETA_ETAB_VALUE", "float", true, false}}},
        {"WIRE",
         {{"WIR_AWG", "integer", true, false}, {"WIR_SIZE", "float", true, false},
          {"WIR_N_PRO_MM2", "float", true, false}, {"WIR_FCU", "float", true, false},
          {"WIR_VALID", "number", false, false}}},
        {"LITZ",
         {{"LIT_STRANDS", "integer", true, false}, {"LIT_STRAND_D", "float", true, false},
          {"LIT_BUNDLE_D", "float", true, false}, {"LIT_VALID", "number", false, false}}},
        {"FOIL", {{"FOI_THICKNESS", "float", true, false}, {"FOI_VALID", "number", false, false}}},
        {"CORE",
         {{"COR_ID", "integer", true, true}, {"COR_NAME", "string(20)", true, false},
          {"COR_AE", "float", false, false}, {"COR_LE", "float", false, false}, {"COR_VE", "float", false, false},
          {"COR_AMIN", "float", false, false}, {"COR_AN", "float", false, false},
          {"COR_LN", "float", false, false}, {"COR_HWICKEL", "float", false, false},
          {"COR_K1", "float", false, false}, {"COR_K2", "float", false, false},
          {"COR_CDF", "float", false, false}, {"COR_RTH", "float", false, false},
          {"COR_RTHANZEIGE", "integer", false, false}, {"COR_LP", "integer", false, false},
          {"COR_LOCH", "integer", false, false}, {"COR_A1", "float", false, false},
          {"COR_A2", "float", false, false}, {"COR_A3", "float", false, false}, {"COR_A4", "float", false, false},
          {"COR_A5", "float", false, false}, {"COR_AR", "float", false, false}, {"COR_L1", "float", false, false},
          {"COR_L2", "float", false, false}, {"COR_L3", "float", false, false}, {"COR_L4", "float", false, false},
          {"COR_L5", "float", false, false}, {"COR_BNR", "float", false, false},
          {"COR_VALID", "integer", true, false}, {"COR_LUP", "date-time", false, false},
          {"COR_LUS", "string(20)", false, false},
          // the K-factors' fitted gaps [mm], added later (a catalogue written before may lack them)
          {"COR_SMIN", "float", false, false}, {"COR_SMAX", "float", false, false}}},
    };
    return tables;
}

// The SQL type that stands for a declared kind; string(n) keeps its length.
QString SqlTypeFor(const QString& kind)
{
    if (kind == "integer")
        return "INTEGER";
    if (kind == "float")
        return "FLOAT";
    if (kind == "number")
        return "NUMERIC";
    if (kind == "date-time")
        return "DATETIME";
    if (kind.startsWith("string("))
        return "VARCHAR" + kind.mid(6);
    return "?" + kind;
}

class CatalogueSchemaTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FFixture = new TFixtureFolder(GoodFixtureFolder()); }
    static void TearDownTestSuite()
    {
        delete FFixture;
        FFixture = nullptr;
    }
    static QString Path() { return FFixture->CataloguePath(); }
    static QString Key() { return QStringLiteral(CVN_CATALOGUE_PASSWORD); }
    static TFixtureFolder* FFixture;
};
TFixtureFolder* CatalogueSchemaTest::FFixture = nullptr;

TEST_F(CatalogueSchemaTest, HoldsExactlyTheFifteenTables)
{
    QStringList expected;
    for (const auto& t : ExpectedSchema())
        expected << t.Name;
    QStringList actual = QueryColumn(Path(), Key(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    expected.sort();
    EXPECT_EQ(actual, expected);
}

TEST_F(CatalogueSchemaTest, ColumnsTypesRequiredAndKeysAsDeclared)
{
    for (const auto& table : ExpectedSchema()) {
        SCOPED_TRACE(table.Name);
        // PRAGMA table_info: cid, name, type, notnull, dflt_value, pk
        TCvnConnection connection;
        connection.Open(Path(), Key(), true);
        TCvnQuery info(&connection);
        info.SetSQL({QStringLiteral("PRAGMA table_info(%1)").arg(table.Name)});
        info.Open();
        ASSERT_EQ(info.RecordCount(), int(table.Columns.size()));
        int i = 0;
        for (info.First(); !info.Eof(); info.Next(), ++i) {
            const TExpectedColumn& d = table.Columns[i];
            SCOPED_TRACE(d.Name);
            EXPECT_EQ(info.FieldByName("name").AsString(), QString(d.Name));
            EXPECT_EQ(info.FieldByName("type").AsString(), SqlTypeFor(d.Type));
            EXPECT_EQ(info.FieldByName("notnull").AsInteger(), d.Required ? 1 : 0);
            EXPECT_EQ(info.FieldByName("pk").AsInteger(), d.Key ? 1 : 0);
        }
    }
}

TEST_F(CatalogueSchemaTest, TablesAreReadableBySqlCipher34)
{
    // Neither STRICT nor WITHOUT ROWID: the SQLCipher 3.4 engine of the program reads only plain tables.
    for (const QString& sql : QueryColumn(Path(), Key(), "SELECT sql FROM sqlite_master WHERE type = 'table'")) {
        EXPECT_FALSE(sql.contains("STRICT", Qt::CaseInsensitive)) << sql.toStdString();
        EXPECT_FALSE(sql.contains("WITHOUT ROWID", Qt::CaseInsensitive)) << sql.toStdString();
    }
}

TEST_F(CatalogueSchemaTest, RequiredAndKeyConstraintsHold)
{
    // The NOT NULL and key flags are real constraints, not only declarations; nothing is committed.
    TCvnConnection connection;
    connection.Open(Path(), Key());
    connection.StartTransaction();
    EXPECT_THROW(connection.ExecDirect("INSERT INTO CORE (COR_ID, COR_NAME) VALUES (99, 'X')"), ECvnError);
    EXPECT_THROW(connection.ExecDirect("INSERT INTO WIRE (WIR_AWG) VALUES (40)"), ECvnError);
    EXPECT_THROW(connection.ExecDirect("INSERT INTO MATERIAL (MAT_ID, MAT_NAME) VALUES (1, 'second')"), ECvnError);
    EXPECT_NO_THROW(connection.ExecDirect("INSERT INTO MATERIAL (MAT_ID, MAT_NAME) VALUES (77, 'third')"));
    connection.Rollback();
}

// The program's lookups, as it states them, and the index each must use.
struct TLookupCase {
    const char* Name;
    const char* Sql;
    const char* Index;
};

void PrintTo(const TLookupCase& c, std::ostream* os) { *os << c.Name; }

class CatalogueLookupIndexTest : public CatalogueSchemaTest, public ::testing::WithParamInterface<TLookupCase>
{
};

TEST_P(CatalogueLookupIndexTest, QueryPlanUsesTheIndex)
{
    const TLookupCase& c = GetParam();
    // EXPLAIN QUERY PLAN rows: selectid, order, from, detail; the detail is the fourth column.
    TCvnConnection connection;
    connection.Open(Path(), Key(), true);
    TCvnQuery q(&connection);
    q.SetSQL({QStringLiteral("EXPLAIN QUERY PLAN ") + c.Sql});
    q.Open();
    QStringList details;
    for (q.First(); !q.Eof(); q.Next())
        details << q.FieldByName("detail").AsString();
    EXPECT_TRUE(details.join('\n').contains(QString(c.Index))) << details.join('\n').toStdString();
}

const TLookupCase LookupCases[] = {
    {"MaterialList", "SELECT MAT_ID, MAT_NAME FROM material where MAT_VALID = 1 order by mat_name", "IX_MATERIAL_NAME"},
    {"MuiByMaterial", "SELECT INP_TEMP, INP_UI_VALUE FROM INITIAL_PERMEABILITY WHERE INP_MAT_ID = 1 AND INP_TEMP = "
                      "(SELECT MAX(INP_TEMP) FROM INITIAL_PERMEABILITY WHERE INP_MAT_ID = 1 AND INP_TEMP <= 62.5)",
     "IX_INITIAL_PERMEABILITY_MAT"},
    {"HysteresisLoop", "SELECT HST_ID, HST_H_VALUE, HST_B_VALUE from HYSTERESIS WHERE HST_MAT_ID=:MatId AND "
                       "HST_TEMP=:Temp order by 1", "IX_HYSTERESIS_MAT"},
    {"PvPoint", "SELECT PVT_PV FROM PV_T WHERE PVT_MAT_ID=:MatId AND PVT_B=:BVal AND PVT_T=:Temp AND PVT_F=:Freq",
     "IX_PV_T_MAT"},
    {"PvOverF", "SELECT PVT_F, PVT_PV FROM PV_T WHERE PVT_MAT_ID=:MatId AND PVT_B=:BVal AND PVT_T=:Temp", "IX_PV_T_MAT"},
    {"PvExponent", "SELECT PVD_PV FROM PV_D WHERE PVD_MAT_ID=:MatId AND PVD_B=:BVal AND PVD_T=:Temp", "IX_PV_D_MAT"},
    {"PvFit", "SELECT PVE_F, PVE_T, PVE_X, PVE_C FROM PV_EXPO WHERE PVE_MAT_ID = 1 AND PVE_T = 100 ORDER BY PVE_F",
     "IX_PV_EXPO_MAT"},
    {"Steinmetz", "SELECT PVS_F, PVS_PV_SIN, PVS_PV_A, PVS_PV_B FROM PV_STEINMETZ WHERE PVS_T = 100 AND PVS_B = 100 "
                  "AND PVS_MAT_ID = 1 ORDER BY 1", "IX_PV_STEINMETZ_MAT"},
    {"MuaB", "SELECT UAB_B_VALUE, UAB_UA_VALUE FROM MUA_B WHERE UAB_MAT_ID=:MAT_ID AND UAB_TEMP=:temp "
             "ORDER BY UAB_B_VALUE", "IX_MUA_B_MAT"},
    {"MuaH", "SELECT UAH_H_VALUE, UAH_UA_VALUE FROM MUA_H WHERE UAH_MAT_ID=:MAT_ID AND UAH_TEMP=:temp "
             "ORDER BY UAH_H_VALUE", "IX_MUA_H_MAT"},
    {"ComplexPermeability", "SELECT MUC_FREQUENCY, MUC_REAL_PART, MUC_IMAGINARY_PART FROM MU_COMPLEX WHERE "
                            "MUC_MAT_ID=:MatId AND MUC_FREQUENCY > 0 ORDER BY MUC_FREQUENCY", "IX_MU_COMPLEX_MAT"},
    {"EtabLower", "SELECT ETA_TEMPERATURE, ETA_ETAB_VALUE FROM ETAB_T WHERE ETA_MAT_ID=:MatId1 AND ETA_TEMPERATURE = "
                  "(SELECT MAX(ETA_TEMPERATURE) FROM ETAB_T WHERE ETA_MAT_ID=:MatId2 AND ETA_TEMPERATURE<=:Temp)",
     "IX_ETAB_T_MAT"},
    {"WireList", "SELECT WIR_AWG, WIR_SIZE, WIR_N_PRO_MM2 FROM WIRE WHERE WIR_VALID = 1 ORDER BY WIR_AWG", "IX_WIRE_AWG"},
    {"WireThicker", "SELECT MIN(WIR_SIZE) FROM WIRE WHERE WIR_SIZE>:Size", "IX_WIRE_SIZE"},
    {"CoreByName", "SELECT COR_ID, COR_NAME, COR_LP, COR_LOCH, COR_AN, COR_VALID FROM CORE WHERE COR_NAME=:Cor",
     "IX_CORE_NAME"},
    {"UserCoreCount", "SELECT COUNT(COR_ID) + 1 AS USER_COUNT FROM CORE WHERE COR_VALID = 5", "IX_CORE_VALID"},
};

// The harmonic-distortion tab's temperature list runs on every start: it seeks each temperature in the index
// instead of scanning the table (tens of thousands of curve points on a large catalogue) into a temporary B-tree.
TEST_F(CatalogueSchemaTest, MuiTemperatureListSeeksTheIndexInsteadOfScanningTheTable)
{
    TCvnConnection connection;
    connection.Open(Path(), Key(), true);
    TCvnQuery q(&connection);
    QStringList sql = TDm::MuiTemperaturesSql();
    sql.prepend(QStringLiteral("EXPLAIN QUERY PLAN"));
    q.SetSQL(sql);
    q.Open();
    QStringList details;
    for (q.First(); !q.Eof(); q.Next())
        details << q.FieldByName("detail").AsString();
    const QString plan = details.join('\n');
    EXPECT_TRUE(plan.contains("IX_INITIAL_PERMEABILITY_TEMP")) << plan.toStdString();
    EXPECT_FALSE(plan.contains("SCAN INITIAL_PERMEABILITY")) << plan.toStdString();
    EXPECT_FALSE(plan.contains("DISTINCT")) << plan.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lookups, CatalogueLookupIndexTest, ::testing::ValuesIn(LookupCases),
                         [](const ::testing::TestParamInfo<TLookupCase>& info) { return std::string(info.param.Name); });
} // namespace
