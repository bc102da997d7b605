// Catalogues from outside that the program must refuse with the connection-failure message and leave as they
// were: schemas holding objects the catalogue never has (a table made by AS SELECT, which crashes the engine
// while it reads the schema; views; triggers; a missing index), plain and keyed, every reproducer of the
// catalogue fuzz targets, a page damaged after an earlier open, and a catalogue that another program holds
// locked; the open started ahead stands only for the same unchanged file.
#include "BuildSettings.h"
#include "compute/PlatformSeams.h"
#include "data/UserCores.h"
#include "data/uDataModule.h"
#include "support/CatalogueEngine.h"
#include "support/TestSupport.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray FileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

const QMap<QString, QString> OneMaterial{{"MATERIAL", "MAT_ID,MAT_NAME,MAT_VALID\n1,QA1,1\n"}};

struct THostileCase {
    const char* name;
    bool keyed;
    const char* sql; // run on a good catalogue to spoil it
};

// A schema row written behind the engine's back (writable_schema) can hold what CREATE never stores.
const char* const AsSelectRow =
    "PRAGMA writable_schema = ON;"
    "INSERT INTO sqlite_master VALUES('table', 'CORE_COPY', 'CORE_COPY', 2, "
    "'CREATE TABLE CORE_COPY AS SELECT * FROM CORE');";

const THostileCase HostileCases[] = {
    {"TableAsSelectPlain", false, AsSelectRow},
    {"TableAsSelectKeyed", true, AsSelectRow},
    {"ViewKeyed", true, "CREATE VIEW V_MAT AS SELECT MAT_NAME FROM MATERIAL;"},
    {"TriggerPlain", false,
     "CREATE TRIGGER T_MAT AFTER UPDATE ON CORE BEGIN DELETE FROM MATERIAL; END;"},
    {"ForeignTableKeyed", true, "CREATE TABLE NOTES(N TEXT);"},
    {"MissingIndexPlain", false, "DROP INDEX IX_CORE_NAME;"},
};

// Records the messages the data module shows.
class MessageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessagePresenter([this](const TMessageRequest& r) {
            Messages.push_back(r);
            return mrOk;
        });
    }
    void TearDown() override { SetMessagePresenter(nullptr); }
    std::vector<TMessageRequest> Messages;
};

class HostileCatalogueTest : public MessageFixture, public ::testing::WithParamInterface<THostileCase>
{
};

TEST_P(HostileCatalogueTest, RefusedWithConnectionMessageAndLeftUnchanged)
{
    const THostileCase& c = GetParam();
    TFixtureFolder folder(OneMaterial, c.keyed);
    RunOnCatalogueFile(folder.CataloguePath(), c.keyed, QString::fromUtf8(c.sql));
    const QByteArray before = FileHash(folder.CataloguePath());

    TDm dm(folder.Path());

    EXPECT_FALSE(dm.Connected());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].text.endsWith("\rProblem with connection to cvn.sdb file!")) << Messages[0].text.toStdString();
    EXPECT_EQ(Messages[0].kind, TMessageKind::mkErrorBox);
    EXPECT_EQ(FileHash(folder.CataloguePath()), before);
}

INSTANTIATE_TEST_SUITE_P(Schemas, HostileCatalogueTest, ::testing::ValuesIn(HostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every catalogue that once crashed the program or the engine (fuzz/regressions of both catalogue targets: a
// schema the engine crashes on, a sqlite_stat1 that makes the planner divide by zero, an endless view, a 100 MB
// column default, CORE without a column or with a corrupt page, REAL 1e308 in INTEGER columns) is refused now
// with the connection-failure message, and left as it was.
TEST_F(MessageFixture, FuzzerReproducersAreRefused)
{
    for (const char* target : {"catalogue_open", "catalogue_check"}) {
        const QDir regressions(QStringLiteral(CVN_SOURCE_DIR "/fuzz/regressions/") + target);
        const QStringList files = regressions.entryList(QDir::Files);
        ASSERT_GE(files.size(), 7) << target;
        for (const QString& file : files) {
            SCOPED_TRACE((QString(target) + '/' + file).toStdString());
            Messages.clear();
            QTemporaryDir program;
            const QString path = program.path() + "/cvn.sdb";
            ASSERT_TRUE(QFile::copy(regressions.filePath(file), path));
            const QByteArray before = FileHash(path);
            TDm dm(program.path());
            EXPECT_FALSE(dm.Connected());
            ASSERT_EQ(Messages.size(), 1u);
            EXPECT_TRUE(Messages[0].text.endsWith("\rProblem with connection to cvn.sdb file!"));
            EXPECT_EQ(FileHash(path), before);
        }
    }
}

// Every page of a file is checked once per state of the file: the identity of a file that passed is listed in
// the cache folder, and a file changed since (here: a page of PV_T, which no start-up read touches, overwritten)
// is checked again and refused.
TEST_F(MessageFixture, PagesAreCheckedAgainOnceTheFileChanged)
{
    TFixtureFolder folder(OneMaterial, false);
    const QString list = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                         + "/Corvana/checked-catalogues";
    const auto listed = [&] {
        QFile f(list);
        return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
    };
    const int before = listed();
    {
        TDm dm(folder.Path());
        ASSERT_TRUE(dm.Connected());
    }
    EXPECT_EQ(listed(), std::min(before + 1, 16));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(folder.CataloguePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    const auto number = [db](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        const qint64 value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        return value;
    };
    const qint64 root = number("SELECT rootpage FROM sqlite_master WHERE name = 'PV_T'");
    const qint64 pageSize = number("PRAGMA page_size");
    sqlite3_close(db);
    ASSERT_GT(root, 1);
    ASSERT_GT(pageSize, 0);
    {
        QFile f(folder.CataloguePath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek((root - 1) * pageSize));
        f.write(QByteArray(int(pageSize), '\x5a'));
    }
    TDm dm(folder.Path());
    EXPECT_FALSE(dm.Connected());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].text.startsWith("database disk image is malformed")) << Messages[0].text.toStdString();
}

// The program's own write keeps a checked file checked: after a user core is written, the file's new state is
// listed, so the next start checks its schema and reads but not every page again; a file changed by another
// program is not (PagesAreCheckedAgainOnceTheFileChanged).
TEST_F(MessageFixture, AUserCoreWrittenByTheProgramKeepsTheFileChecked)
{
    TFixtureFolder folder(OneMaterial, false);
    const QString list = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                         + "/Corvana/checked-catalogues";
    const auto entries = [&] {
        QFile f(list);
        return f.open(QIODevice::ReadOnly) ? f.readAll().split('\n') : QList<QByteArray>{};
    };
    const auto identity = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(folder.CataloguePath().toUtf8().constData(), &st), 0);
        return QByteArray::number(qulonglong(st.st_dev)) + ' ' + QByteArray::number(qulonglong(st.st_ino)) + ' '
               + QByteArray::number(qlonglong(st.st_size)) + ' ' + QByteArray::number(qlonglong(st.st_mtim.tv_sec))
               + ' ' + QByteArray::number(qlonglong(st.st_mtim.tv_nsec)) + ' '
               + QByteArray::number(qlonglong(st.st_ctim.tv_sec)) + ' '
               + QByteArray::number(qlonglong(st.st_ctim.tv_nsec));
    };
    TDm dm(folder.Path());
    ASSERT_TRUE(dm.Connected());
    const QByteArray opened = identity();
    ASSERT_TRUE(entries().contains(opened));
    InsertUserCoreRow(dm, {{"COR_NAME", QStringLiteral("Mine")}, {"COR_AE", 10.0}, {"COR_LE", 20.5}});
    const QByteArray written = identity();
    ASSERT_NE(written, opened) << "the write changes the file's state";
    EXPECT_TRUE(entries().contains(written));
}

// Another program holds the catalogue's write lock for holdMs: a short hold is waited out, a long one is
// reported as the catalogue being in use.
struct TLockCase {
    const char* name;
    int holdMs;
    bool connects;
};

class LockedCatalogueTest : public MessageFixture, public ::testing::WithParamInterface<TLockCase>
{
};

TEST_P(LockedCatalogueTest, WaitsBrieflyThenSaysInUse)
{
    const TLockCase& c = GetParam();
    TFixtureFolder folder(OneMaterial);
    const QByteArray path = folder.CataloguePath().toUtf8();
    const QByteArray key = QByteArray("PRAGMA key = '") + CVN_CATALOGUE_PASSWORD + "'; BEGIN EXCLUSIVE;";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The other program: takes the lock, says so, holds it, lets go.
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const int rc = sqlite3_exec(db, key.constData(), nullptr, nullptr, nullptr);
        const char verdict = rc == SQLITE_OK ? 'L' : 'F';
        (void)!write(ready[1], &verdict, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(c.holdMs));
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(0);
    }
    close(ready[1]);
    char verdict = 0;
    ASSERT_EQ(read(ready[0], &verdict, 1), 1);
    close(ready[0]);
    ASSERT_EQ(verdict, 'L');

    TDm dm(folder.Path());

    EXPECT_EQ(dm.Connected(), c.connects);
    if (c.connects) {
        EXPECT_TRUE(Messages.empty());
    } else {
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].text,
                  "the catalogue is in use by another program\rProblem with connection to cvn.sdb file!");
    }
    kill(holder, SIGKILL);
    int status = 0;
    waitpid(holder, &status, 0);
}

INSTANTIATE_TEST_SUITE_P(Holds, LockedCatalogueTest,
                         ::testing::Values(TLockCase{"ShortHoldWaitedOut", 300, true},
                                           TLockCase{"LongHoldInUse", 6000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The catalogue's open started ahead (while the program starts) stands for the program's open only when that
// is of the same file, unchanged since its check: a catalogue spoiled after its check, or another folder's
// catalogue, is checked again and refused instead of being read in the program's own process (where the spoilt
// schema would crash it); a verdict of the ahead check on the very file is the open's own.
enum class TSpoil { Never, BeforeTheCheck, AfterTheOpen };

struct TAheadCase {
    const char* name;
    TSpoil spoil; // when the opened catalogue gets a schema that crashes the engine
    bool aheadOtherFolder; // the open ahead was of a good catalogue in another folder
    bool connects;
};

class OpenAheadTest : public MessageFixture, public ::testing::WithParamInterface<TAheadCase>
{
};

int ThreadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

TEST_P(OpenAheadTest, StandsOnlyForTheSameUnchangedFile)
{
    const TAheadCase& c = GetParam();
    TFixtureFolder opened(OneMaterial, false);
    TFixtureFolder other(OneMaterial, false);
    if (c.spoil == TSpoil::BeforeTheCheck)
        RunOnCatalogueFile(opened.CataloguePath(), false, QString::fromUtf8(AsSelectRow));
    const int threads = ThreadCount();
    TDm::OpenCatalogueAhead(c.aheadOtherFolder ? other.Path() : opened.Path());
    // The ahead open has ended once its thread has.
    for (int waited = 0; ThreadCount() > threads; waited += 10) {
        ASSERT_LT(waited, 60000) << "the open ahead never ended";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (c.spoil == TSpoil::AfterTheOpen)
        RunOnCatalogueFile(opened.CataloguePath(), false, QString::fromUtf8(AsSelectRow));

    TDm dm(opened.Path());

    EXPECT_EQ(dm.Connected(), c.connects);
    if (c.connects) {
        EXPECT_TRUE(Messages.empty());
    } else {
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].text, "database disk image is malformed\rProblem with connection to cvn.sdb file!");
    }
    // No checking child is left behind.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

INSTANTIATE_TEST_SUITE_P(Opens, OpenAheadTest,
                         ::testing::Values(TAheadCase{"SameFileUnchanged", TSpoil::Never, false, true},
                                           TAheadCase{"SpoiledBeforeItsCheck", TSpoil::BeforeTheCheck, false, false},
                                           TAheadCase{"SpoiledAfterItsOpen", TSpoil::AfterTheOpen, false, false},
                                           TAheadCase{"OtherFolderOpened", TSpoil::BeforeTheCheck, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
