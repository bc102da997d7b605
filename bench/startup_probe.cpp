// Start-up probe: runs Corvana's real start-up sequence against the catalogue in the given folder (default:
// the build folder) and exits as soon as the main window has painted its first frame. It leaves with _Exit, as
// the baseline does: the figure is the start-up, not the teardown or the work queued after the first frame.
// With --loaded-libraries it prints, at the first frame, the file name of every shared library then loaded.
#include "app/CvnApplication.h"
#include "app/Startup.h"
#include "app/fMain.h"
#include "forms/MessageDialogs.h"
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
void PrintLoadedLibraries()
{
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly))
        return;
    QSet<QString> seen;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int path = line.indexOf('/');
        if (path < 0 || !line.contains(".so"))
            continue;
        const QString name = QFileInfo(QString::fromLocal8Bit(line.mid(path))).fileName();
        if (!seen.contains(name)) {
            seen.insert(name);
            std::printf("%s\n", qPrintable(name));
        }
    }
}
} // namespace

int main(int argc, char** argv)
{
    const bool listLibraries = argc > 1 && std::strcmp(argv[1], "--loaded-libraries") == 0;
    if (listLibraries) {
        --argc;
        ++argv;
    }
    TCvnApplication app(argc, argv);
    InstallPlatformServices();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(CVN_BINARY_DIR);
    TCorvanaSession session = StartCorvana(folder);
    if (!session.mainWindow)
        return 1;
    QObject::connect(session.mainWindow.get(), &TfrmMain::FirstFramePainted, &app, [listLibraries] {
        if (listLibraries)
            PrintLoadedLibraries();
        std::fflush(nullptr);
        std::_Exit(0);
    });
    session.mainWindow->show();
    return app.exec();
}
