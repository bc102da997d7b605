#include "app/CvnApplication.h"
#include "app/Startup.h"
#include "app/fMain.h"
#include "data/uDataModule.h"
#include "forms/MessageDialogs.h"

int main(int argc, char** argv)
{
    // The catalogue's check in its child process and its open run on another core while the application
    // starts; the process is smallest now, so forking the child costs least.
    TDm::OpenCatalogueAhead();
    TCvnApplication app(argc, argv);
    InstallPlatformServices();
    TCorvanaSession session = StartCorvana();
    if (!session.mainWindow)
        return 1;
    session.mainWindow->show();
    return app.exec();
}
