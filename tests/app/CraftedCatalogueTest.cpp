// Crafted catalogues, each made here from a good one the way a hostile download would be made, opened by all
// three programs: corvana's start, corvana-calc (a list and a calculation) and cvn-catalog check and export.
// Each program refuses the file with a message, none of them crashes (the engine SQLCipher 3.4.1 / SQLite
// 3.15.2 divides by zero on a crafted sqlite_stat1, and runs an endless view or a 100 MB column default when
// asked to), and the file is the same byte for byte afterwards. Rows with impossible geometry open, but their
// core is refused by the calculation with the invalid-core message.
#include "app/Startup.h"
#include "BuildSettings.h"
#include "compute/PlatformSeams.h"
#include "data/uDataModule.h"
#include "support/CatalogueEngine.h"
#include "support/TestSupport.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <sqlite3.h>

namespace {

QByteArray FileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A small catalogue: two materials, a core with its variant row and a user core, three wires (about 20 KB as
// a plain file).
const QMap<QString, QString> SmallCatalogue{
    {"MATERIAL", "MAT_ID,MAT_NAME,MAT_UI_VALUE,MAT_BS_25,MAT_BS_100,MAT_DICHTE_VALUE,MAT_PV,MAT_F,MAT_B,MAT_T,"
                 "MAT_DT,MAT_UA,MAT_VALID\n"
                 "1,QA1,2300,490,390,4800,80,100,100,100,40,1,1\n"
                 "2,QB1,6000,450,350,4900,0,0,0,0,0,0,1\n"},
    {"CORE", "COR_ID,COR_NAME,COR_AE,COR_LE,COR_VE,COR_AMIN,COR_AN,COR_LN,COR_HWICKEL,COR_K1,COR_K2,COR_RTH,"
             "COR_RTHANZEIGE,COR_LP,COR_LOCH,COR_VALID\n"
             "1,E 30/15/7,60,67,4000,49,78,56,16.8,27.9,-0.722,23,1,0,0,1\n"
             "2,E 30/15/7,60,67,4000,49,78,56,16.8,27.9,-0.722,23,1,0,1,0\n"
             "1000001,Core 1,120,67,8000,98,78,56,16.8,27.9,-0.722,23,1,0,0,5\n"},
    {"WIRE", "WIR_AWG,WIR_SIZE,WIR_N_PRO_MM2,WIR_FCU,WIR_VALID\n20,0.813,1.38,0.6,1\n24,0.511,3.4,0.55,1\n"
             "30,0.255,12.5,0.45,1\n"},
};

// The first number a statement gives on a plain file.
qint64 PlainNumber(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    qint64 value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

// Overwrites count bytes of page `page` (1-based) from offset on with a pattern.
void Scribble(const QString& path, qint64 page, int offset, int count)
{
    const qint64 pageSize = PlainNumber(path, "PRAGMA page_size");
    ASSERT_GT(pageSize, 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((page - 1) * pageSize + offset));
    QByteArray bytes(count, '\0');
    for (int i = 0; i < count; ++i)
        bytes[i] = char(0xA5 ^ (i * 37));
    f.write(bytes);
}

// The CORE table rebuilt from a definition of its own (the rows copied): the way to give a table other columns.
QString RebuiltCore(const QString& definition, const QString& columns)
{
    return QStringLiteral("CREATE TABLE CORE2 (%1); INSERT INTO CORE2 SELECT %2 FROM CORE; DROP TABLE CORE; "
                          "ALTER TABLE CORE2 RENAME TO CORE; CREATE INDEX IX_CORE_NAME ON CORE (COR_NAME); "
                          "CREATE INDEX IX_CORE_VALID ON CORE (COR_VALID);")
        .arg(definition, columns);
}

struct TCraftedCase {
    const char* name;
    bool keyed;
    std::function<void(const QString& path)> spoil;
};

// Every CORE column but COR_LE, as the builder declares them.
const char* const CoreWithoutLe =
    "COR_ID INTEGER NOT NULL PRIMARY KEY, COR_NAME VARCHAR(20) NOT NULL, COR_AE FLOAT, COR_VE FLOAT, "
    "COR_AMIN FLOAT, COR_AN FLOAT, COR_LN FLOAT, COR_HWICKEL FLOAT, COR_K1 FLOAT, COR_K2 FLOAT, COR_CDF FLOAT, "
    "COR_RTH FLOAT, COR_RTHANZEIGE INTEGER, COR_LP INTEGER, COR_LOCH INTEGER, COR_A1 FLOAT, COR_A2 FLOAT, "
    "COR_A3 FLOAT, COR_A4 FLOAT, COR_A5 FLOAT, COR_AR FLOAT, COR_L1 FLOAT, COR_L2 FLOAT, COR_L3 FLOAT, "
    "COR_L4 FLOAT, COR_L5 FLOAT, COR_BNR FLOAT, COR_VALID INTEGER NOT NULL, COR_LUP DATETIME, COR_LUS VARCHAR(20)";
const char* const CoreColumnsWithoutLe =
    "COR_ID, COR_NAME, COR_AE, COR_VE, COR_AMIN, COR_AN, COR_LN, COR_HWICKEL, COR_K1, COR_K2, COR_CDF, COR_RTH, "
    "COR_RTHANZEIGE, COR_LP, COR_LOCH, COR_A1, COR_A2, COR_A3, COR_A4, COR_A5, COR_AR, COR_L1, COR_L2, COR_L3, "
    "COR_L4, COR_L5, COR_BNR, COR_VALID, COR_LUP, COR_LUS";

const TCraftedCase CraftedCases[] = {
    // Row sizes of 0 in the statistics: the planner of SQLite 3.15 divides by the table's row size when it
    // weighs a scan of the name index for ORDER BY MAT_NAME (CVE-2019-16168): SIGFPE.
    {"Stat1DivideByZero", false,
     [](const QString& path) {
         RunOnCatalogueFile(path, false,
                "ANALYZE; DELETE FROM sqlite_stat1; INSERT INTO sqlite_stat1 VALUES "
                "('MATERIAL', NULL, '10 sz=0'), ('MATERIAL', 'IX_MATERIAL_NAME', '10 1 sz=0'), "
                "('CORE', NULL, '10 sz=0'), ('CORE', 'IX_CORE_NAME', '10 1 sz=0');");
     }},
    // Damaged b-tree pages in the middle of the file.
    {"DamagedPlainPages", false,
     [](const QString& path) {
         Scribble(path, 3, 0, 600);
         Scribble(path, 4, 8, 200);
     }},
    // CORE replaced by a view whose recursive CTE never ends.
    {"EndlessViewForCore", true,
     [](const QString& path) {
         RunOnCatalogueFile(path, true,
                "DROP TABLE CORE; CREATE VIEW CORE AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                "FROM n) SELECT i AS COR_ID, 'X' AS COR_NAME, 1 AS COR_RTHANZEIGE, 1 AS COR_VALID, 1 AS COR_AE, "
                "1 AS COR_AMIN, 1 AS COR_AN, 1 AS COR_AR, 1 AS COR_CDF, 1 AS COR_HWICKEL, 1 AS COR_K1, 1 AS COR_K2, "
                "1 AS COR_LE, 1 AS COR_LN, 1 AS COR_RTH, 1 AS COR_VE, 0 AS COR_LOCH, 0 AS COR_LP FROM n;");
     }},
    // A default that writes 100 MB with every user core the program adds.
    {"ZeroblobDefaultOnCore", true,
     [](const QString& path) {
         RunOnCatalogueFile(path, true,
                "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'COR_BNR FLOAT', "
                "'COR_BNR FLOAT DEFAULT (zeroblob(100000000))') WHERE name = 'CORE'; PRAGMA writable_schema = OFF;");
     }},
    {"CoreWithoutLe", false,
     [](const QString& path) { RunOnCatalogueFile(path, false, RebuiltCore(CoreWithoutLe, CoreColumnsWithoutLe)); }},
    // The root page of CORE overwritten behind its header.
    {"CorruptCorePage", false,
     [](const QString& path) {
         const qint64 root = PlainNumber(path, "SELECT rootpage FROM sqlite_master WHERE name = 'CORE'");
         ASSERT_GT(root, 1);
         Scribble(path, root, 8, 400);
     }},
    // REAL 1e308 kept as such in INTEGER columns (no integer holds it).
    {"HugeRealInIntegerColumns", false,
     [](const QString& path) {
         RunOnCatalogueFile(path, false, "UPDATE CORE SET COR_VALID = 1e308, COR_LP = 1e308 WHERE COR_ID = 2;"
                             "UPDATE MATERIAL SET MAT_UA = 1e308 WHERE MAT_ID = 2;");
     }},
    {"InfinityInFloatColumn", false,
     [](const QString& path) { RunOnCatalogueFile(path, false, "UPDATE MATERIAL SET MAT_UI_VALUE = 1e999 WHERE MAT_ID = 1;"); }},
};

// Records the messages corvana's start shows.
class ProgramsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessagePresenter([this](const TMessageRequest& r) {
            Messages.push_back(r);
            return r.kind == TMessageKind::mkLinkDialog ? mrClose : mrOk;
        });
        SetUrlOpener([](const QString&) { return true; });
    }
    void TearDown() override
    {
        SetMessagePresenter(nullptr);
        SetUrlOpener(nullptr);
    }
    std::vector<TMessageRequest> Messages;
};

class CraftedCatalogueTest : public ProgramsFixture, public ::testing::WithParamInterface<TCraftedCase>
{
};

struct TRun {
    int exitCode = -1; // -1: killed by a signal or did not end
    QString out, err;
};

TRun RunProgram(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    TRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// corvana's start, corvana-calc (a list and a calculation) and cvn-catalog check and export on the catalogue of
// the program folder: each refuses it with a message, none crashes, and the file stays as it was.
void ExpectEveryProgramRefuses(const QString& programFolder, std::vector<TMessageRequest>& messages)
{
    const QString path = programFolder + "/cvn.sdb";
    const QByteArray before = FileHash(path);
    {
        SCOPED_TRACE("corvana");
        messages.clear();
        TCorvanaSession session = StartCorvana(programFolder);
        EXPECT_FALSE(session.mainWindow);
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].kind, TMessageKind::mkErrorBox);
        EXPECT_TRUE(messages[0].text.endsWith("\rProblem with connection to cvn.sdb file!"))
            << messages[0].text.toStdString();
        EXPECT_EQ(messages[1].kind, TMessageKind::mkLinkDialog);
    }
    EXPECT_EQ(FileHash(path), before);

    const QString calc = QStringLiteral(CVN_CALC_PROGRAM);
    for (const QStringList& args : {QStringList{"list", "cores", "--catalogue", path},
                                    QStringList{"al", "--core", "E 30/15/7", "--material", "QA1", "--N", "10",
                                                "--catalogue", path}}) {
        SCOPED_TRACE(("corvana-calc " + args.join(' ')).toStdString());
        const TRun r = RunProgram(calc, args);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("cannot open the catalogue " + path)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_EQ(FileHash(path), before);
    }

    const QString tool = QStringLiteral(CVN_BINARY_DIR "/tools/cvn-catalog");
    {
        SCOPED_TRACE("cvn-catalog check");
        const TRun r = RunProgram(tool, {"check", path});
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("catalogue OK")) << r.out.toStdString();
        EXPECT_GT(r.out.split('\n', Qt::SkipEmptyParts).size(), 1) << "a finding and the summary";
    }
    {
        SCOPED_TRACE("cvn-catalog export");
        QTemporaryDir out;
        const TRun r = RunProgram(tool, {"export", path, out.path() + "/csv"});
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        // (A sanitizer build's checking child that meets an engine crash reports it on the same stderr first.)
        EXPECT_TRUE(r.err.contains("cvn-catalog export failed:")) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out.path() + "/csv/CORE.csv"));
    }
    EXPECT_EQ(FileHash(path), before);
}

TEST_P(CraftedCatalogueTest, EveryProgramRefusesItWithAMessageAndLeavesItUnchanged)
{
    const TCraftedCase& c = GetParam();
    TFixtureFolder folder(SmallCatalogue, c.keyed);
    c.spoil(folder.CataloguePath());
    ExpectEveryProgramRefuses(folder.Path(), Messages);
}

// Every reproducer of the catalogue fuzz targets, in each of the three programs.
TEST_F(ProgramsFixture, EveryProgramRefusesEveryFuzzReproducer)
{
    const QDir regressions(QStringLiteral(CVN_SOURCE_DIR "/fuzz/regressions/catalogue_open"));
    const QStringList files = regressions.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QTemporaryDir program;
        ASSERT_TRUE(QFile::copy(regressions.filePath(file), program.path() + "/cvn.sdb"));
        QFile::setPermissions(program.path() + "/cvn.sdb", QFile::ReadOwner | QFile::WriteOwner);
        ExpectEveryProgramRefuses(program.path(), Messages);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, CraftedCatalogueTest, ::testing::ValuesIn(CraftedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Geometry no core has (Ae = -1 mm², le = 1e-308 mm): the catalogue opens, the row is read without its geometry,
// and a calculation on that core is refused with the invalid-core message instead of giving a negative or
// overflowing gap. cvn-catalog check names the value.
struct TGeometryCase {
    const char* name;
    const char* sql;
    const char* finding; // of cvn-catalog check
};

class ImpossibleGeometryTest : public ProgramsFixture, public ::testing::WithParamInterface<TGeometryCase>
{
};

TEST_P(ImpossibleGeometryTest, RowReadWithoutGeometryAndRefusedByTheCalculation)
{
    const TGeometryCase& c = GetParam();
    TFixtureFolder folder(SmallCatalogue, false);
    const QString path = folder.CataloguePath();
    RunOnCatalogueFile(path, false, QString::fromUtf8(c.sql));
    const QByteArray before = FileHash(path);
    {
        TDm dm(folder.Path());
        ASSERT_TRUE(dm.Connected());
        const auto rows = dm.CoresNamed("E 30/15/7");
        ASSERT_EQ(rows->size(), 2u);
        EXPECT_FALSE(rows->at(0).ae.has_value());
        EXPECT_FALSE(rows->at(0).le.has_value());
        EXPECT_FALSE(rows->at(0).ve.has_value());
        // The variant row of the same name keeps its numbers (Ae 60 mm², le 67 mm as built).
        EXPECT_EQ(Value(rows->at(1).ae), 60.0);
        EXPECT_EQ(Value(rows->at(1).le), 67.0);
    }
    const TRun calc = RunProgram(QStringLiteral(CVN_CALC_PROGRAM),
                          {"al", "--core", "E 30/15/7", "--material", "QA1", "--AL", "250", "--catalogue", path});
    EXPECT_EQ(calc.exitCode, 1) << calc.out.toStdString();
    EXPECT_TRUE(calc.err.contains("Invalid core input data!")) << calc.err.toStdString();
    EXPECT_TRUE(calc.out.isEmpty()) << calc.out.toStdString();
    const TRun check = RunProgram(QStringLiteral(CVN_BINARY_DIR "/tools/cvn-catalog"), {"check", path});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_TRUE(check.out.contains(c.finding)) << check.out.toStdString();
    EXPECT_EQ(FileHash(path), before);
}

INSTANTIATE_TEST_SUITE_P(Rows, ImpossibleGeometryTest,
                         ::testing::Values(TGeometryCase{"NegativeAe", "UPDATE CORE SET COR_AE = -1 WHERE COR_ID = 1",
                                                         "column COR_AE: -1 is out of range"},
                                           TGeometryCase{"InfiniteVe", "UPDATE CORE SET COR_VE = 1e999 WHERE COR_ID = 1",
                                                         "column COR_VE: 'inf' is not a number"},
                                           TGeometryCase{"TinyLe", "UPDATE CORE SET COR_LE = 1e-308 WHERE COR_ID = 1",
                                                         "column COR_VE: Ve = 4000 mm³ differs by more than 5 % "
                                                         "from Ae·le = 6e-307 mm³"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A catalogue another program holds locked: its "in use" message alone, no offer to download the program again.
TEST_F(ProgramsFixture, LockedCatalogueGivesOnlyTheInUseMessage)
{
    TFixtureFolder folder(SmallCatalogue, false);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open_v2(folder.CataloguePath().toUtf8().constData(), &holder, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    TCorvanaSession session = StartCorvana(folder.Path());
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_FALSE(session.mainWindow);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].text, "the catalogue is in use by another program\rProblem with connection to cvn.sdb file!");
}

// A folder, or a device, in the catalogue's place: neither is "not found", and neither is read.
TEST_F(ProgramsFixture, FolderOrDeviceInTheCataloguesPlace)
{
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkdir("cvn.sdb"));
    TCorvanaSession session = StartCorvana(program.path());
    EXPECT_FALSE(session.mainWindow);
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[0].text, QDir::toNativeSeparators(program.path() + "/cvn.sdb")
                                    + " is a folder, not a catalogue file\rProblem with connection to cvn.sdb file!");
    const QString calc = QStringLiteral(CVN_CALC_PROGRAM);
    const TRun folderRun = RunProgram(calc, {"list", "cores", "--catalogue", program.path()});
    EXPECT_EQ(folderRun.exitCode, 1);
    EXPECT_TRUE(folderRun.err.contains("is a folder, not a catalogue file")) << folderRun.err.toStdString();
    const TRun deviceRun = RunProgram(calc, {"list", "cores", "--catalogue", "/dev/zero"});
    EXPECT_EQ(deviceRun.exitCode, 1);
    EXPECT_TRUE(deviceRun.err.contains("/dev/zero is not a regular file")) << deviceRun.err.toStdString();
    const TRun check = RunProgram(QStringLiteral(CVN_BINARY_DIR "/tools/cvn-catalog"), {"check", "/dev/zero"});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_TRUE(check.out.contains("neither a catalogue file nor a CSV folder")) << check.out.toStdString();
}

} // namespace
