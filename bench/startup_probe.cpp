// Start-up probe: runs Corvana's real start-up sequence against the catalogue in the given folder (default:
// the build folder) and exits as soon as the main window has painted its first frame. It leaves with _Exit, as
// the baseline does: the figure is the start-up, not the teardown or the work queued after the first frame.
#include "app/CvnApplication.h"
#include "app/Startup.h"
#include "app/fMain.h"
#include "forms/MessageDialogs.h"
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    TCvnApplication app(argc, argv);
    InstallPlatformServices();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(CVN_BINARY_DIR);
    TCorvanaSession session = StartCorvana(folder);
    if (!session.mainWindow)
        return 1;
    QObject::connect(session.mainWindow.get(), &TfrmMain::FirstFramePainted, &app, [] {
        std::fflush(nullptr);
        std::_Exit(0);
    });
    session.mainWindow->show();
    return app.exec();
}
