// Start-up probe: runs Corvana's real start-up sequence against the catalogue in the given folder (default:
// the build folder) and exits at the main window's first painted frame.
//   --answers-input       exit instead once an event posted at the first frame is handled
//   --loaded-libraries    print, at the first frame, the file name of every shared library then loaded
//   --widget-tree FILE    write the first frame's widgets to FILE (the baseline window shows the same)
#include "app/CvnApplication.h"
#include "app/Startup.h"
#include "app/fMain.h"
#include "data/uDataModule.h"
#include "forms/MessageDialogs.h"
#include "probes/ProbeExit.h"
#include "probes/WidgetTree.h"
#include <QFile>
#include <QFileInfo>
#include <QSet>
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
    bool answersInput = false;
    bool listLibraries = false;
    QString treeFile;
    QString folder = QString(CVN_BINARY_DIR);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--answers-input") == 0)
            answersInput = true;
        else if (std::strcmp(argv[i], "--loaded-libraries") == 0)
            listLibraries = true;
        else if (std::strcmp(argv[i], "--widget-tree") == 0 && i + 1 < argc)
            treeFile = QString::fromLocal8Bit(argv[++i]);
        else
            folder = QString::fromLocal8Bit(argv[i]);
    }
    TDm::OpenCatalogueAhead(folder); // as the program's main does
    int qtArgc = 1;
    TCvnApplication app(qtArgc, argv);
    InstallPlatformServices();
    TCorvanaSession session = StartCorvana(folder);
    if (!session.mainWindow)
        return 1;
    TProbeExit exit(answersInput);
    TfrmMain* window = session.mainWindow.get();
    QObject::connect(window, &TfrmMain::FirstFramePainted, &app, [&] {
        if (listLibraries)
            PrintLoadedLibraries();
        if (!treeFile.isEmpty()) {
            QFile file(treeFile);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(DumpWidgetTree(window).toUtf8());
        }
        exit.FirstFrame();
    });
    window->show();
    return app.exec();
}
