// Data safety under kill -9: a writer program adds, edits and deletes user cores in its own write
// transactions and is killed with SIGKILL at random moments, a bounded number of times, each time on the
// catalogue the previous run left. After every kill the catalogue passes PRAGMA integrity_check, and every user
// core the writer reported as added (and did not start to delete) is there with the values it was given.
#include "data/CvnStatement.h"
#include "data/CvnQuery.h"
#include "support/TestSupport.h"
#include "BuildSettings.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>
#include <map>

namespace {

constexpr int Kills = 30;

struct TReported {
    std::map<qint64, QString> added; // committed adds: id -> name
    QSet<qint64> deleting;           // deletes begun (committed or not)
    QSet<QString> adding;            // adds begun
};

void ReadReport(const QByteArray& out, TReported& r)
{
    for (const QByteArray& raw : out.split('\n')) {
        const QList<QByteArray> w = raw.split(' ');
        if (w.size() == 3 && w[0] == "added")
            r.added[w[1].toLongLong()] = QString::fromUtf8(w[2]);
        else if (w.size() == 2 && w[0] == "deleting")
            r.deleting.insert(w[1].toLongLong());
        else if (w.size() == 2 && w[0] == "adding")
            r.adding.insert(QString::fromUtf8(w[1]));
    }
}

TEST(KillTest, CommittedUserCoresSurviveSigkillAndTheCatalogueStaysIntact)
{
    TFixtureFolder folder(DevelopmentCatalogueFolder());
    TReported reported;
    QRandomGenerator random(QRandomGenerator::global()->generate());
    for (int run = 0; run < Kills; ++run) {
        QProcess writer;
        writer.setProgram(QStringLiteral(CVN_USER_CORE_WRITER));
        writer.setArguments({folder.Path(), QString::number(run)});
        writer.setProcessChannelMode(QProcess::SeparateChannels);
        writer.start();
        ASSERT_TRUE(writer.waitForStarted(10000));
        // The first change after the open, then a random moment within the next 0–300 ms.
        QElapsedTimer wait;
        wait.start();
        while (!writer.canReadLine() && writer.state() == QProcess::Running && wait.elapsed() < 30000)
            writer.waitForReadyRead(100);
        QThread::msleep(random.bounded(300));
        ASSERT_EQ(writer.state(), QProcess::Running) << writer.readAllStandardError().toStdString();
        writer.kill(); // SIGKILL
        ASSERT_TRUE(writer.waitForFinished(10000));
        ReadReport(writer.readAllStandardOutput(), reported);

        TCvnConnection catalogue;
        catalogue.Open(folder.CataloguePath(), QStringLiteral(CVN_CATALOGUE_PASSWORD));
        TCvnStatement check(catalogue, QStringLiteral("PRAGMA integrity_check"));
        ASSERT_TRUE(check.Next());
        ASSERT_EQ(check.Text(0), "ok") << "after kill " << run;
        std::map<qint64, QString> present;
        TCvnStatement cores(catalogue, QStringLiteral("SELECT COR_ID, COR_NAME FROM CORE WHERE COR_VALID = 5"));
        while (cores.Next())
            present[cores.Int64(0)] = cores.Text(1);
        for (const auto& [id, name] : reported.added) {
            if (reported.deleting.contains(id))
                continue;
            ASSERT_EQ(present.count(id), 1u) << "committed core " << id << " lost after kill " << run;
            EXPECT_EQ(present[id], name);
        }
        // Nothing appears that the writer never began to add.
        for (const auto& [id, name] : present)
            EXPECT_TRUE(reported.adding.contains(name) || !name.startsWith('K')) << name.toStdString();
    }
    EXPECT_GT(reported.added.size(), static_cast<size_t>(Kills)) << "the writer got to work between the kills";
}

} // namespace
