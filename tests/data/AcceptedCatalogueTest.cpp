// The read-only open of the command line spares its checking child on a catalogue a child of the same program
// accepted before, and only on that very file in that very state: a file changed in place (even with its old
// size and modification time), a hostile schema written into it, or a journal beside it is checked again, and
// the refusal stands.
#include "BuildSettings.h"
#include "compute/CvnError.h"
#include "data/IsolatedOpen.h"
#include "data/uDataModule.h"
#include "support/CatalogueEngine.h"
#include "support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
const QMap<QString, QString> OneMaterial{{"MATERIAL", "MAT_ID,MAT_NAME,MAT_VALID\n1,QA1,1\n"}};

// The cache folder of this test alone (the lists of other test programs running meanwhile are not touched,
// nor do they touch this one's).
class AcceptedCatalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FHome = qgetenv("HOME");
        qputenv("HOME", FCacheHome.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("HOME", FHome); }
    // Opens path read-only as corvana-calc does; returns the children started, -1 when refused.
    int ChildrenOfOpen(const QString& path, QString* refusal = nullptr)
    {
        const int before = IsolatedRunsStarted();
        try {
            TDm dm(TDm::TReadOnlyCatalogue{path});
            EXPECT_TRUE(dm.Connected());
        } catch (const ECvnError& e) {
            if (refusal)
                *refusal = e.Message();
            return -1;
        }
        return IsolatedRunsStarted() - before;
    }
    QTemporaryDir FCacheHome;
    QByteArray FHome;
};

// A table made by AS SELECT, written behind the engine's back: reading the schema crashes the engine.
const char* const AsSelectRow =
    "PRAGMA writable_schema = ON;"
    "INSERT INTO sqlite_master VALUES('table', 'CORE_COPY', 'CORE_COPY', 2, "
    "'CREATE TABLE CORE_COPY AS SELECT * FROM CORE');";

TEST_F(AcceptedCatalogue, OpensWithoutAChildUntilTheFileChanges)
{
    TFixtureFolder folder(OneMaterial);
    EXPECT_EQ(ChildrenOfOpen(folder.CataloguePath()), 1);
    EXPECT_EQ(ChildrenOfOpen(folder.CataloguePath()), 0);
    EXPECT_EQ(ChildrenOfOpen(folder.CataloguePath()), 0);
    // Changed through the engine (a view the catalogue never has): checked again, and refused.
    RunOnCatalogueFile(folder.CataloguePath(), true, "CREATE VIEW V_MAT AS SELECT MAT_NAME FROM MATERIAL;");
    QString refusal;
    EXPECT_EQ(ChildrenOfOpen(folder.CataloguePath(), &refusal), -1);
    EXPECT_FALSE(refusal.isEmpty());
    EXPECT_EQ(ChildrenOfOpen(folder.CataloguePath()), -1); // a refusal is never remembered as a pass
}

// The bytes of a hostile catalogue written into the accepted file itself (same device and inode), which is
// then given its old modification time back: the change time still tells the states apart.
TEST_F(AcceptedCatalogue, AHostileFileInTheAcceptedOnesPlaceIsCheckedAgain)
{
    TFixtureFolder good(OneMaterial);
    TFixtureFolder hostile(OneMaterial);
    RunOnCatalogueFile(hostile.CataloguePath(), true, AsSelectRow);
    ASSERT_EQ(ChildrenOfOpen(good.CataloguePath()), 1);
    ASSERT_EQ(ChildrenOfOpen(good.CataloguePath()), 0);

    struct stat accepted {};
    ASSERT_EQ(::stat(QFile::encodeName(good.CataloguePath()).constData(), &accepted), 0);
    QFile source(hostile.CataloguePath());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    {
        QFile target(good.CataloguePath());
        ASSERT_TRUE(target.open(QIODevice::ReadWrite)); // in place: the inode stays
        ASSERT_TRUE(target.resize(0));
        ASSERT_EQ(target.write(bytes), bytes.size());
    }
    const timespec times[2] = {accepted.st_atim, accepted.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(good.CataloguePath()).constData(), times, 0), 0);
    struct stat forged {};
    ASSERT_EQ(::stat(QFile::encodeName(good.CataloguePath()).constData(), &forged), 0);
    ASSERT_EQ(forged.st_ino, accepted.st_ino);
    ASSERT_EQ(forged.st_mtim.tv_nsec, accepted.st_mtim.tv_nsec);

    const int before = IsolatedRunsStarted();
    EXPECT_EQ(ChildrenOfOpen(good.CataloguePath()), -1);
    EXPECT_EQ(IsolatedRunsStarted() - before, 1) << "the child met the hostile schema, not this process";
}

// A journal beside the file holds pages the accepted state says nothing about: the child opens it first.
TEST_F(AcceptedCatalogue, AJournalBesideTheFileGoesThroughTheChild)
{
    TFixtureFolder folder(OneMaterial);
    ASSERT_EQ(ChildrenOfOpen(folder.CataloguePath()), 1);
    for (const char* beside : {"-journal", "-wal"}) {
        SCOPED_TRACE(beside);
        QFile journal(folder.CataloguePath() + beside);
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly)); // empty: not hot, the engine ignores it
        journal.close();
        EXPECT_EQ(ChildrenOfOpen(folder.CataloguePath()), 1);
        ASSERT_TRUE(QFile::remove(folder.CataloguePath() + beside));
    }
    EXPECT_EQ(ChildrenOfOpen(folder.CataloguePath()), 0);
}
} // namespace
