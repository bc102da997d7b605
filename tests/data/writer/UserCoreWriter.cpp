// The program the kill test stops at random moments: it opens the catalogue of a program folder through the
// data module and, until it is killed, adds user cores, edits them and deletes some, each change in its own
// write transaction. Before a change it prints what it is about to do, after the commit what it did, one
// flushed line each ("adding NAME", "added ID NAME", "editing ID", "edited ID", "deleting ID", "deleted ID"),
// so the test knows which changes were committed.
#include "compute/CvnError.h"
#include "compute/PlatformSeams.h"
#include "data/UserCores.h"
#include "data/uDataModule.h"
#include <QCoreApplication>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <program folder> <run number>\n", argv[0]);
        return 2;
    }
    SetMessagePresenter([](const TMessageRequest& r) {
        std::fprintf(stderr, "message: %s\n", r.text.toLocal8Bit().constData());
        return mrOk;
    });
    TDm dm(QString::fromLocal8Bit(argv[1]));
    if (!dm.Connected())
        return 1;
    const QString run = QString::fromLocal8Bit(argv[2]);
    auto say = [](const QString& line) {
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    };
    std::vector<qint64> mine;
    for (int i = 0;; ++i) {
        const QString name = QStringLiteral("K%1-%2").arg(run).arg(i);
        try {
            say("adding " + name);
            const qint64 id = InsertUserCoreRow(dm, {{"COR_NAME", name}, {"COR_AE", 10.0 + i}, {"COR_LE", 20.5}});
            say(QStringLiteral("added %1 %2").arg(id).arg(name));
            mine.push_back(id);
            if (i % 3 == 2) {
                const qint64 edited = mine[mine.size() / 2];
                say(QStringLiteral("editing %1").arg(edited));
                UpdateUserCoreRow(dm, edited, {{"COR_LE", 30.0 + i}});
                say(QStringLiteral("edited %1").arg(edited));
            }
            if (i % 5 == 4) {
                const qint64 gone = mine.front();
                mine.erase(mine.begin());
                say(QStringLiteral("deleting %1").arg(gone));
                DeleteUserCoreRow(dm, gone);
                say(QStringLiteral("deleted %1").arg(gone));
            }
        } catch (const ECvnError& e) {
            std::fprintf(stderr, "failed: %s\n", e.Message().toLocal8Bit().constData());
            return 1;
        }
    }
}
